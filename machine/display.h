// The emulated video adapter: one colour text mode and three graphics modes.
// Text cells (a code page 437 character and an attribute byte) exist in every
// mode; in graphics modes they are the shadow of what text output last wrote,
// so presenters and tests can read a graphics screen's text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace korvanda::machine {

enum class VideoMode {
  Text80x25,
  Graphics640x200x16,
  Graphics640x480x16,
  Graphics320x200x256,
};

struct ModeGeometry {
  int width_px = 0;  // pixel size (text mode: as drawn with the 8 x 16 font)
  int height_px = 0;
  int rows = 0;  // text grid
  int cols = 0;
  int cell_width_px = 8;
  int cell_height_px = 16;
  bool graphics = false;
};

const ModeGeometry& GeometryOf(VideoMode mode);
// "mode text 80x25", "mode graphics 640x200x16", ...
std::string ModeName(VideoMode mode);

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

// Attribute byte: bits 0-3 foreground, 4-6 background, 7 blink.
constexpr std::uint8_t MakeAttr(int fg, int bg) {
  return static_cast<std::uint8_t>((fg & 15) | ((bg & 7) << 4) | ((fg & 16) ? 0x80 : 0));
}

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// The 16 standard PC colours as a VGA shows them.
const std::array<Rgb, 16>& VgaTextColours();

// A VGA's default DAC (as mode 13h loads it), 6-bit red, green, blue: the 16
// PC colours, a grey ramp, 216 hues in three brightnesses, 8 black.
using Dac6 = std::array<std::uint8_t, 3>;
const std::array<Dac6, 256>& VgaDefaultDac();

// Inclusive pixel rectangle.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  bool empty() const { return x1 < x0 || y1 < y0; }
  bool Overlaps(const PixelRect& o) const {
    return !empty() && !o.empty() && x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1;
  }
  bool operator==(const PixelRect&) const = default;
};

// A text drawn by the banner writer, kept so presenters and tests can read
// graphics screens' big texts. The graphics layer adds them; the display
// forgets one as soon as anything is drawn over its inked pixels.
struct BannerText {
  int x = 0;  // top-left pixel
  int y = 0;
  int xscale = 1;
  int yscale = 1;
  std::string text;  // code page 437
  bool operator==(const BannerText&) const = default;
};

struct CursorState {
  int row = 1;  // 1-based
  int col = 1;
  bool visible = true;
  int start_line = 6;  // scan lines of the cursor's shape
  int end_line = 7;
};

class Display {
 public:
  Display();

  VideoMode mode() const { return mode_; }
  const ModeGeometry& geometry() const { return GeometryOf(mode_); }
  int rows() const { return geometry().rows; }
  int cols() const { return geometry().cols; }
  bool graphics() const { return geometry().graphics; }

  // Switching modes clears the screen (text: blanks in white on black;
  // graphics: every pixel 0), drops the banners, resets the palette
  // registers and the DAC to the VGA defaults and homes the cursor.
  void SetMode(VideoMode mode);

  // Rows and columns from 1. Out-of-range reads give a blank, writes are dropped.
  // In graphics modes a write also draws the character's glyph in the cell,
  // set bits in the foreground, clear bits in the background: from the
  // attribute's colours, or from full colour indexes (the 256-colour mode's
  // text colours go beyond the attribute's four bits, which the shadow keeps).
  Cell cell(int row, int col) const;
  void set_cell(int row, int col, Cell c);
  void set_cell(int row, int col, Cell c, std::uint8_t fg_colour, std::uint8_t bg_colour);
  const std::vector<Cell>& cells() const { return cells_; }

  // Moves rows top+1..bottom of columns left..right up by one and fills the
  // freed bottom row with blanks in attr. In graphics modes the pixels move
  // with them and the freed row takes fill_colour (by default the
  // attribute's background); banners inside the moved rows move along.
  void ScrollUp(int top, int left, int bottom, int right, std::uint8_t attr, int fill_colour = -1);

  // Graphics modes: every pixel to `colour`, every shadow cell blank in
  // attr, no banners. Text mode: every cell blank in attr.
  void Clear(std::uint8_t colour, std::uint8_t attr);

  CursorState& cursor() { return cursor_; }
  const CursorState& cursor() const { return cursor_; }

  // Text-mode palette registers: the colour shown for attribute colour i.
  void ResetPalette();
  void SetPaletteEntry(int index, int colour);
  int palette_entry(int index) const { return palette_[static_cast<std::size_t>(index & 15)]; }
  // The colour a presenter shows for attribute colour i in text mode.
  Rgb TextColour(int index) const;

  // Graphics pixels: colour indexes, row-major, geometry().width_px wide.
  // Pixels off the screen read as 0 and are not written; the 16-colour
  // modes keep the low four bits of a colour.
  std::uint8_t pixel(int x, int y) const;
  void set_pixel(int x, int y, std::uint8_t colour);
  // The same as set_pixel for colours[0..n) at x, x + 1, ... on row y.
  void set_pixel_run(int x, int y, const std::uint8_t* colours, int n);
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  // 256-entry DAC of 6-bit components. A graphics pixel of colour i shows
  // as DAC entry i in every graphics mode (the 16-colour modes use entries
  // 0-15, so setting a palette entry there is SetDac).
  void SetDac(int index, std::uint8_t r6, std::uint8_t g6, std::uint8_t b6);
  std::array<std::uint8_t, 3> dac(int index) const;
  Rgb DacColour(int index) const;

  // Banner texts on the screen, oldest first. `ink` is the rectangle of the
  // pixels the banner set (its whole text box when it set none); drawing
  // anything there later, a clear or a mode change forgets the banner.
  const std::vector<BannerText>& banners() const { return banners_; }
  void AddBanner(BannerText banner, PixelRect ink);

  // Rises on every change, so presenters can skip unchanged frames cheaply.
  std::uint64_t serial() const { return serial_; }
  void Touch() { ++serial_; }

 private:
  void DrawCellPixels(int row, int col, std::uint8_t fg, std::uint8_t bg);
  void ForgetBannersOver(const PixelRect& r);
  std::uint8_t colour_mask() const { return mode_ == VideoMode::Graphics320x200x256 ? 0xFF : 0x0F; }

  VideoMode mode_ = VideoMode::Text80x25;
  std::vector<Cell> cells_;
  std::vector<std::uint8_t> pixels_;
  std::vector<BannerText> banners_;
  std::vector<PixelRect> banner_ink_;  // one per banner
  CursorState cursor_{};
  std::array<int, 16> palette_{};
  std::array<std::array<std::uint8_t, 3>, 256> dac_{};
  std::uint64_t serial_ = 0;
};

}  // namespace korvanda::machine
