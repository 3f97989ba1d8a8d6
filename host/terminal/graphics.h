// Graphics screens in a terminal: pixel-exact as sixels or kitty graphics
// (through libchafa, loaded at the first picture) where the terminal draws
// them, otherwise as block symbols filling the terminal with every text of
// the screen (the text grid and the banners) on top as real characters, so
// all of it stays readable.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "machine/display.h"
#include "machine/render.h"
#include "host/terminal/caps.h"
#include "host/terminal/frame.h"

namespace korvanda::host {

inline constexpr char kChafaLibrary[] = "libchafa.so.0";
struct ChafaApi;

// The terminal's size in cells and, where it tells, in pixels (0: unknown).
struct TermGeometry {
  int rows = 25;
  int cols = 80;
  int width_px = 0;
  int height_px = 0;
};

// Where a graphics screen sits on the terminal as symbols: the mode's grid
// (80 columns; its own rows where the terminal has them, 30 for 640 x 480,
// else 25) times the largest whole k that fits, centred. Cells from 0.
struct SymbolLayout {
  int k = 1;
  int rows = 25;  // the picture's cells
  int cols = 80;
  int top = 0;  // cells above and left of the picture
  int left = 0;
  int term_rows = 25;  // the whole frame
  int term_cols = 80;
};
SymbolLayout SymbolLayoutFor(const machine::Display& display, const TermGeometry& term);

// How a picture of pixels goes out: scaled by k (0: too small for whole
// factors, shrunk to fit), padded to cols x rows cells of cell_w x cell_h,
// at the cell (top, left) from 0. Where a whole factor fits only by using
// the last row too, sixels go out with scrolling off (no_scroll) where the
// terminal keeps the whole picture so, else the picture's last text row is
// left out (last_row_as_text: the presenter writes it as characters).
struct PixelPlan {
  int k = 1;
  int width = 0;  // the picture's pixels
  int height = 0;
  int cell_w = 8;
  int cell_h = 16;
  int cols = 0;
  int rows = 0;
  int top = 0;
  int left = 0;
  bool no_scroll = false;
  bool last_row_as_text = false;
};
PixelPlan PlanPixels(const machine::Display& display, const TermGeometry& term, GraphicsProtocol protocol,
                     bool keeps_whole_picture);

class TerminalGraphics {
 public:
  // chafa_library: the libchafa to load (nullptr: the system's).
  TerminalGraphics(ColourDepth depth, GraphicsProtocol protocol, const char* chafa_library = nullptr);
  ~TerminalGraphics();
  TerminalGraphics(const TerminalGraphics&) = delete;
  TerminalGraphics& operator=(const TerminalGraphics&) = delete;

  GraphicsProtocol protocol() const { return protocol_; }
  void set_protocol(GraphicsProtocol p) {
    protocol_ = p;
    Forget();
  }

  // Whether graphics screens go out as pictures: the protocol draws pixels
  // (kitty's: where libchafa can be loaded, tried here once, at the first
  // asking).
  bool DrawsPixels();
  // Why libchafa could not be used, once it was tried; empty otherwise.
  const std::string& chafa_why_not() const { return chafa_why_not_; }

  // The screen as block symbols filling the terminal, with its texts on top
  // (symbols.cpp).
  Frame SymbolFrame(const machine::Display& display, const TermGeometry& term);

  // The sequences drawing the screen's pixels as plan() says, from placing
  // the cursor on; empty when the picture is the one sent last or libchafa
  // is missing.
  std::string PixelImage(const machine::Display& display, const TermGeometry& term);
  const PixelPlan& plan() const { return plan_; }
  // The terminal can turn sixel scrolling off and then keeps a picture that
  // reaches its last row (it said so to a mode query).
  void set_keeps_whole_picture(bool keeps) { keeps_whole_picture_ = keeps; }
  void set_depth(ColourDepth depth) { depth_ = depth; }
  // The terminal's screen was cleared: the next picture goes out in full.
  void Forget();
  // What removes the pictures from the terminal (kitty keeps them apart
  // from the text).
  std::string ClearSequence() const;

 private:
  // The display's pixels as RGBA, each scaled sx by sy, into a picture of
  // width x height (black where the screen does not reach).
  std::vector<std::uint8_t> Rgba8(const machine::Display& display, int sx, int sy, int width, int height) const;

  // What went out is what the next frame compares with.
  void Remember(const machine::Display& display, const TermGeometry& term, std::vector<machine::Rgb> palette);
  // libchafa's functions, loaded at the first use; null where it is missing.
  const ChafaApi* Chafa();

  std::string chafa_library_;
  std::unique_ptr<ChafaApi> chafa_;
  bool chafa_tried_ = false;
  std::string chafa_why_not_;
  ColourDepth depth_ = ColourDepth::TrueColour;
  GraphicsProtocol protocol_ = GraphicsProtocol::Symbols;
  // What went out last as a picture: pixels, palette and the scale.
  std::vector<std::uint8_t> sent_pixels_;
  std::vector<machine::Rgb> sent_palette_;
  machine::VideoMode sent_mode_ = machine::VideoMode::Text80x25;
  TermGeometry sent_term_{};
  bool sent_ = false;
  PixelPlan plan_{};
  bool keeps_whole_picture_ = false;
};

}  // namespace korvanda::host
