// The picture screens' drawing services over the emulated adapter: adapter
// detection, mode switching, a foreground and background colour, pixels,
// lines, boxes, text in 8-pixel cells, the hardware palette, the three
// built-in fonts and the banner writer that draws a text at any pixel,
// optionally enlarged.
//
// Made for the 320 x 200 256-colour mode; every drawing service also works
// in the other graphics modes (their pixels and text grid). Like the
// adapter's own services they do not clip: a point off the screen is simply
// not drawn.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "graphics/file_handles.h"
#include "machine/pc.h"

namespace korvanda::graphics {

// The graphics subsystem's state; one per program, kept by its owner across
// screens. The text position is the display's cursor (as the adapter keeps
// it).
struct GraphicsState {
  std::uint8_t fg = 0;  // every drawing uses it
  std::uint8_t bg = 0;  // clears and text cells' background
  int font = 0;         // built-in font: 0 8 x 8, 1 8 x 14, 2 8 x 16
  FileSlots files;      // the picture loader's open files
};

// Adapter types as DetectAdapter reports them.
constexpr int kAdapterMda = 1;
constexpr int kAdapterHercules = 2;
constexpr int kAdapterCga = 3;
constexpr int kAdapterEga = 4;
constexpr int kAdapterMcga = 5;
constexpr int kAdapterVga = 6;

class Graphics {
 public:
  Graphics(machine::Pc& pc, GraphicsState& state) : pc_(pc), state_(state) {}

  // What the screen in front of the user is: a monochrome one counts as an
  // MDA (1, mono 1), every other as a VGA (6, mono 0).
  void DetectAdapter(int& type, int& mono) const;

  // on != 0: the 320 x 200 256-colour mode; 0: 80 x 25 colour text.
  void SetMode13(int on);
  // on != 0: the 320 x 200 4-colour mode, which this adapter shows as its
  // 320 x 200 mode; 0: 80 x 25 colour text.
  void SetMode4(int on);

  // 1-based row and column of the text position (kept on the screen).
  void SetTextPos(int row, int col);
  void SetColors(int fg, int bg);
  void GetColors(int& fg, int& bg) const;

  // Every pixel to the background; text position 0, 0; no banners left.
  void ClearGraphics();
  void PutPixel(int x, int y);
  // PutPixel for each of n colours along a row, each set first as the
  // foreground (the last stays so).
  void PutPixelRun(int x, int y, const std::uint8_t* colours, int n);
  int GetPixel(int x, int y) const;
  // Integer Bresenham, both end points included.
  void DrawLine(int x1, int y1, int x2, int y2);
  // fill != 0: every pixel of the rectangle; 0: its four edges. The corners
  // may come in any order.
  void DrawBox(int x1, int y1, int x2, int y2, int fill);

  // Text at the text position in 8-pixel cells, with the control characters
  // 7 (bell), 8, 9, 10, 11, 12 (clear) and 13; PrintGraphicsLine then starts
  // a new line. The last row scrolls the whole screen.
  void PrintGraphics(std::string_view text);
  void PrintGraphicsLine(std::string_view text);

  // n entries of 4 bytes (blue, green, red, reserved; 8-bit components) into
  // palette slots 0 to n - 1, and back. n is clamped to 1-256 and to the
  // buffer's size.
  void LoadPalette(std::span<const std::uint8_t> buffer, int n);
  void SavePalette(std::span<std::uint8_t> buffer, int n) const;

  // 0, 1 or 2; any other number selects font 0.
  void SetFont(int n);
  int GetFont() const { return state_.font; }
  // Row r of character c's glyph in the current font (0 outside the glyph).
  int FontByte(int c, int r) const;
  int FontHeight() const;
  // 2 to the power n for n 0-15; 0 otherwise.
  static int BitMask(int n);

  // Draws text with the current font at pixel (x, y), each set bit as an
  // xscale x yscale block (scales of 0 or 1 draw single pixels); clear bits
  // are not drawn. The display keeps the text until something covers it.
  void Banner(std::string_view text, int x, int y, int xscale, int yscale);

  GraphicsState& state() { return state_; }
  machine::Pc& pc() { return pc_; }

 private:
  void SetMode(machine::VideoMode mode);
  void NewLine();
  void LineFeed();
  void Advance();
  void DrawChar(std::uint8_t ch, std::uint8_t fg, std::uint8_t bg);

  machine::Pc& pc_;
  GraphicsState& state_;
};

}  // namespace korvanda::graphics
