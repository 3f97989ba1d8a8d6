// Graphics screens in a terminal, through libchafa: pixel-exact as sixels or
// kitty graphics where the terminal draws them, otherwise as block symbols
// with every text of the screen (the text grid and the banners) on top as
// real characters, so all of it stays readable. libchafa is loaded at the
// first graphics screen; without it only the texts show.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "machine/display.h"
#include "machine/render.h"
#include "host/terminal/caps.h"
#include "host/terminal/frame.h"

namespace korvanda::platform {

inline constexpr char kChafaLibrary[] = "libchafa.so.0";
struct ChafaApi;

// The terminal's size in cells and, where it tells, in pixels (0: unknown).
struct TermGeometry {
  int rows = 25;
  int cols = 80;
  int width_px = 0;
  int height_px = 0;
};

// The grid of symbols a graphics mode is drawn on: 80 columns, and the
// mode's own rows where the terminal has them (30 for 640 x 480), else 25.
struct SymbolGrid {
  int rows = 25;
  int cols = 80;
};
SymbolGrid SymbolGridFor(const Display& display, const TermGeometry& term);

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
  // and libchafa can be loaded (tried here once, at the first asking).
  bool DrawsPixels();
  // Why libchafa could not be used, once it was tried; empty otherwise.
  const std::string& chafa_why_not() const { return chafa_why_not_; }

  // The screen as block symbols over grid, with its texts on top.
  Frame SymbolFrame(const Display& display, SymbolGrid grid);

  // The sequences drawing the screen's pixels at the terminal's top-left
  // corner; empty when the picture is the one sent last or libchafa is
  // missing.
  std::string PixelImage(const Display& display, const TermGeometry& term);
  // The terminal's screen was cleared: the next picture goes out in full.
  void Forget();
  // What removes the pictures from the terminal (kitty keeps them apart
  // from the text).
  std::string ClearSequence() const;

 private:
  // The display's pixels as RGBA, each scaled sx by sy, into a picture of
  // width x height (black where the screen does not reach).
  std::vector<std::uint8_t> Rgba8(const Display& display, int sx, int sy, int width, int height) const;

  // libchafa's functions, loaded at the first use; null where it is missing.
  const ChafaApi* Chafa();
  void DrawSymbols(const ChafaApi& api, const Display& display, SymbolGrid grid, Frame& out) const;

  std::string chafa_library_;
  std::unique_ptr<ChafaApi> chafa_;
  bool chafa_tried_ = false;
  std::string chafa_why_not_;
  ColourDepth depth_ = ColourDepth::TrueColour;
  GraphicsProtocol protocol_ = GraphicsProtocol::Symbols;
  // What went out last as a picture: pixels, palette and the scale.
  std::vector<std::uint8_t> sent_pixels_;
  std::vector<Rgb> sent_palette_;
  VideoMode sent_mode_ = VideoMode::Text80x25;
  TermGeometry sent_term_{};
  bool sent_ = false;
};

}  // namespace korvanda::platform
