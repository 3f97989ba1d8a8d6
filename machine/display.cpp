/*
 * Holds the emulated screen as a grid of cells and, in graphics modes, one colour index per pixel,
 * both sized by the mode's geometry. Text goes into the cell first and is then drawn from it as a
 * glyph; pixel writes leave the cells alone. Both kinds of drawing forget the banners whose ink
 * they touch, while scrolling moves cells, pixels and banners together. Pixels store indexes, not
 * colours, so a DAC change needs no redrawing.
 */
#include "machine/display.h"

#include <algorithm>
#include <utility>

#include "machine/fonts.h"

namespace korvanda::machine {

namespace {

// In each geometry the text grid fills the pixel area exactly, here 80 x 8 = 640 and 25 x 16 =
// 400. DrawCellPixels relies on this, since it checks no pixel bounds itself.
const ModeGeometry kText{640, 400, 25, 80, 8, 16, false};
const ModeGeometry kG640x200{640, 200, 25, 80, 8, 8, true};
const ModeGeometry kG640x480{640, 480, 30, 80, 8, 16, true};
const ModeGeometry kG320x200{320, 200, 25, 40, 8, 8, true};

// The 16 colours as 6-bit DAC values (the VGA's defaults, brown included).
constexpr std::array<std::array<std::uint8_t, 3>, 16> kEgaColours6{{
    {0, 0, 0},
    {0, 0, 42},
    {0, 42, 0},
    {0, 42, 42},
    {42, 0, 0},
    {42, 0, 42},
    {42, 21, 0},
    {42, 42, 42},
    {21, 21, 21},
    {21, 21, 63},
    {21, 63, 21},
    {21, 63, 63},
    {63, 21, 21},
    {63, 21, 63},
    {63, 63, 21},
    {63, 63, 63},
}};

// The product is computed as int, so it does not overflow a byte: 21 gives 85, 42 gives 170 and 63
// gives 255.
std::uint8_t Scale6to8(std::uint8_t v) { return static_cast<std::uint8_t>((v & 63) * 255 / 63); }

// One of the nine hue rings of the default DAC: 24 hues running blue,
// magenta, red, yellow, green, cyan and back, between a low and a high
// component with three steps in between.
struct HueRing {
  std::uint8_t high, low, step1, step2, step3;
};
// Three brightnesses with peaks 63, 28 and 16, each in three rings whose rising low component
// makes the hues paler. The order fixes the DAC indexes: 9 rings of 24 hues fill entries 32 to
// 247.
constexpr std::array<HueRing, 9> kHueRings{{
    {63, 0, 16, 31, 47},
    {63, 31, 39, 47, 55},
    {63, 45, 49, 54, 58},
    {28, 0, 7, 14, 21},
    {28, 14, 17, 21, 24},
    {28, 20, 22, 24, 26},
    {16, 0, 4, 8, 12},
    {16, 8, 10, 12, 14},
    {16, 11, 12, 13, 15},
}};
constexpr std::array<std::uint8_t, 16> kGreyRamp{0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};

}  // namespace

const ModeGeometry& GeometryOf(VideoMode mode) {
  switch (mode) {
    case VideoMode::Text80x25: return kText;
    case VideoMode::Graphics640x200x16: return kG640x200;
    case VideoMode::Graphics640x480x16: return kG640x480;
    case VideoMode::Graphics320x200x256: return kG320x200;
  }
  return kText;
}

std::string ModeName(VideoMode mode) {
  switch (mode) {
    case VideoMode::Text80x25: return "mode text 80x25";
    case VideoMode::Graphics640x200x16: return "mode graphics 640x200x16";
    case VideoMode::Graphics640x480x16: return "mode graphics 640x480x16";
    case VideoMode::Graphics320x200x256: return "mode graphics 320x200x256";
  }
  return "mode text 80x25";
}

const std::array<Rgb, 16>& VgaTextColours() {
  static const std::array<Rgb, 16> colours = [] {
    std::array<Rgb, 16> c{};
    for (std::size_t i = 0; i < 16; ++i) {
      c[i] = Rgb{Scale6to8(kEgaColours6[i][0]), Scale6to8(kEgaColours6[i][1]), Scale6to8(kEgaColours6[i][2])};
    }
    return c;
  }();
  return colours;
}

const std::array<Dac6, 256>& VgaDefaultDac() {
  static const std::array<Dac6, 256> dac = [] {
    std::array<Dac6, 256> d{};
    for (std::size_t i = 0; i < 16; ++i) d[i] = kEgaColours6[i];
    for (std::size_t i = 0; i < 16; ++i) d[16 + i] = {kGreyRamp[i], kGreyRamp[i], kGreyRamp[i]};
    std::size_t at = 32;
    for (const HueRing& h : kHueRings) {
      const std::array<std::uint8_t, 5> up{h.low, h.step1, h.step2, h.step3, h.high};
      for (int k = 0; k < 24; ++k) {
        // Each component rises in three steps, stays high for nine hues,
        // falls in three steps and stays low for nine; green follows red by
        // a third of the ring, blue follows green by another.
        auto component = [&](int phase) -> std::uint8_t {
          // A negative remainder keeps its sign in C++, so 24 is added before the second one. At k
          // = 0 blue has k - phase = -16, which becomes 8 and gives high, while red at 0 and green
          // at 16 give low: the ring starts at blue.
          const int p = ((k - phase) % 24 + 24) % 24;
          if (p < 4) return up[static_cast<std::size_t>(p)];
          if (p < 13) return h.high;
          // The rising steps read backwards: p = 13, 14, 15 take step3, step2, step1.
          if (p < 16) return up[static_cast<std::size_t>(16 - p)];
          return h.low;
        };
        d[at++] = {component(0), component(8), component(16)};
      }
    }
    return d;  // 248-255 stay black
  }();
  return dac;
}

// Until SetMode has run, the cell grid is empty and the palette and DAC are all zero, so nothing
// may be read before it.
Display::Display() { SetMode(VideoMode::Text80x25); }

void Display::SetMode(VideoMode mode) {
  // Set before anything else, because geometry() and the sizes taken from it follow mode_.
  mode_ = mode;
  const ModeGeometry& g = geometry();
  cells_.assign(static_cast<std::size_t>(g.rows * g.cols), Cell{});
  // Text mode has no pixels at all, which is why the pixel methods test for graphics before they
  // index.
  pixels_.assign(g.graphics ? static_cast<std::size_t>(g.width_px * g.height_px) : 0, 0);
  banners_.clear();
  banner_ink_.clear();
  cursor_ = CursorState{};
  ResetPalette();
  dac_ = VgaDefaultDac();
  Touch();
}

Cell Display::cell(int row, int col) const {
  if (row < 1 || row > rows() || col < 1 || col > cols()) return Cell{};
  return cells_[static_cast<std::size_t>((row - 1) * cols() + (col - 1))];
}

void Display::set_cell(int row, int col, Cell c) {
  // Bit 7 counts as background here, not as blink; the two colours are used only when a graphics
  // mode draws the glyph.
  set_cell(row, col, c, static_cast<std::uint8_t>(c.attr & 15), static_cast<std::uint8_t>((c.attr >> 4) & 15));
}

void Display::set_cell(int row, int col, Cell c, std::uint8_t fg_colour, std::uint8_t bg_colour) {
  if (row < 1 || row > rows() || col < 1 || col > cols()) return;
  // Stored before drawing, since DrawCellPixels takes the character from the grid.
  cells_[static_cast<std::size_t>((row - 1) * cols() + (col - 1))] = c;
  if (graphics()) DrawCellPixels(row, col, fg_colour, bg_colour);
  Touch();
}

void Display::ScrollUp(int top, int left, int bottom, int right, std::uint8_t attr, int fill_colour) {
  top = std::max(top, 1);
  left = std::max(left, 1);
  bottom = std::min(bottom, rows());
  right = std::min(right, cols());
  // An area that is empty after clipping changes nothing, not even the serial; the offsets below
  // need at least one row and one column.
  if (top > bottom || left > right) return;
  const int n = cols();
  // r is the target row counted from 1, so r * n is the start of the row below it. Going downwards
  // reads each row before it is overwritten; going upwards would spread the bottom row over the
  // whole area.
  for (int r = top; r < bottom; ++r) {
    std::copy_n(cells_.begin() + (r * n + left - 1), right - left + 1, cells_.begin() + ((r - 1) * n + left - 1));
  }
  std::fill_n(cells_.begin() + ((bottom - 1) * n + left - 1), right - left + 1, Cell{' ', attr});
  if (graphics()) {
    const ModeGeometry& g = geometry();
    const int x0 = (left - 1) * g.cell_width_px;
    const int w = (right - left + 1) * g.cell_width_px;
    for (int y = (top - 1) * g.cell_height_px; y < (bottom - 1) * g.cell_height_px; ++y) {
      std::copy_n(pixels_.begin() + ((y + g.cell_height_px) * g.width_px + x0), w,
                  pixels_.begin() + (y * g.width_px + x0));
    }
    // The attribute holds only four bits of the background, so a 256-colour caller passes the full
    // index: 200 would otherwise be filled as 8. Zero is a real colour, hence the test for
    // negative values.
    const std::uint8_t fill =
        static_cast<std::uint8_t>((fill_colour >= 0 ? fill_colour : (attr >> 4) & 15) & colour_mask());
    for (int y = (bottom - 1) * g.cell_height_px; y < bottom * g.cell_height_px; ++y) {
      std::fill_n(pixels_.begin() + (y * g.width_px + x0), w, fill);
    }
    // A banner wholly inside the moved rows moves up with them while it
    // stays inside; one cut by the scroll's edges is gone.
    const PixelRect area{x0, (top - 1) * g.cell_height_px, x0 + w - 1, bottom * g.cell_height_px - 1};
    // Runs backwards so that erasing an entry does not shift those still to be visited.
    for (std::size_t i = banners_.size(); i-- > 0;) {
      PixelRect& ink = banner_ink_[i];
      if (!ink.Overlaps(area)) continue;
      const bool inside = ink.x0 >= area.x0 && ink.x1 <= area.x1 && ink.y0 >= area.y0 && ink.y1 <= area.y1;
      // With cells 8 pixels high and the area starting at y = 0, ink starting at y = 8 moves to 0,
      // but ink starting at 5 would lose its top and is forgotten.
      if (inside && ink.y0 - g.cell_height_px >= area.y0) {
        ink.y0 -= g.cell_height_px;
        ink.y1 -= g.cell_height_px;
        banners_[i].y -= g.cell_height_px;
      } else {
        banners_.erase(banners_.begin() + static_cast<std::ptrdiff_t>(i));
        banner_ink_.erase(banner_ink_.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
  Touch();
}

void Display::Clear(std::uint8_t colour, std::uint8_t attr) {
  std::fill(cells_.begin(), cells_.end(), Cell{' ', attr});
  // Does nothing in text mode, where pixels_ is empty. Cursor, palette and DAC stay as they are,
  // unlike in SetMode.
  std::fill(pixels_.begin(), pixels_.end(), static_cast<std::uint8_t>(colour & colour_mask()));
  banners_.clear();
  banner_ink_.clear();
  Touch();
}

void Display::ResetPalette() {
  for (std::size_t i = 0; i < palette_.size(); ++i) palette_[i] = static_cast<int>(i);
  Touch();
}

void Display::SetPaletteEntry(int index, int colour) {
  // Masking the colour as well as the index lets TextColour look it up among sixteen colours
  // without a check.
  palette_[static_cast<std::size_t>(index & 15)] = colour & 15;
  Touch();
}

Rgb Display::TextColour(int index) const { return VgaTextColours()[static_cast<std::size_t>(palette_entry(index))]; }

std::uint8_t Display::pixel(int x, int y) const {
  const ModeGeometry& g = geometry();
  if (!g.graphics || x < 0 || y < 0 || x >= g.width_px || y >= g.height_px) return 0;
  return pixels_[static_cast<std::size_t>(y * g.width_px + x)];
}

void Display::set_pixel(int x, int y, std::uint8_t colour) {
  const ModeGeometry& g = geometry();
  if (!g.graphics || x < 0 || y < 0 || x >= g.width_px || y >= g.height_px) return;
  pixels_[static_cast<std::size_t>(y * g.width_px + x)] = static_cast<std::uint8_t>(colour & colour_mask());
  if (!banners_.empty()) ForgetBannersOver(PixelRect{x, y, x, y});
  Touch();
}

void Display::set_pixel_run(int x, int y, const std::uint8_t* colours, int n) {
  const ModeGeometry& g = geometry();
  if (!g.graphics || y < 0 || y >= g.height_px) return;
  const int from = std::max(x, 0);
  const int to = std::min(x + n, g.width_px);  // past the last
  // Also ends a run with n zero or negative, or one wholly off the screen, before the serial
  // rises.
  if (from >= to) return;
  const std::uint8_t mask = colour_mask();
  std::uint8_t* row = pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(g.width_px);
  // Clipping on the left skips colours instead of shifting them: x = -3 with n = 10 writes columns
  // 0 to 6 from colours[3] to colours[9].
  for (int i = from; i < to; ++i) row[i] = static_cast<std::uint8_t>(colours[i - x] & mask);
  if (!banners_.empty()) ForgetBannersOver(PixelRect{from, y, to - 1, y});
  Touch();
}

void Display::SetDac(int index, std::uint8_t r6, std::uint8_t g6, std::uint8_t b6) {
  dac_[static_cast<std::size_t>(index & 255)] = {static_cast<std::uint8_t>(r6 & 63), static_cast<std::uint8_t>(g6 & 63),
                                                 static_cast<std::uint8_t>(b6 & 63)};
  Touch();
}

std::array<std::uint8_t, 3> Display::dac(int index) const { return dac_[static_cast<std::size_t>(index & 255)]; }

Rgb Display::DacColour(int index) const {
  const auto& d = dac_[static_cast<std::size_t>(index & 255)];
  return Rgb{Scale6to8(d[0]), Scale6to8(d[1]), Scale6to8(d[2])};
}

// To be called after the banner's own pixels are drawn; drawing them later would touch the ink and
// forget the banner at once. An empty ink rectangle overlaps nothing, so only a clear or a mode
// change would remove such a banner.
void Display::AddBanner(BannerText banner, PixelRect ink) {
  if (!graphics()) return;
  banners_.push_back(std::move(banner));
  banner_ink_.push_back(ink);
  Touch();
}

void Display::ForgetBannersOver(const PixelRect& r) {
  for (std::size_t i = banners_.size(); i-- > 0;) {
    if (banner_ink_[i].Overlaps(r)) {
      // Both vectors lose the same index, or every later banner would be paired with another one's
      // ink.
      banners_.erase(banners_.begin() + static_cast<std::ptrdiff_t>(i));
      banner_ink_.erase(banner_ink_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

// Needs a graphics mode and a cell on the screen; set_cell checks both before calling.
void Display::DrawCellPixels(int row, int col, std::uint8_t fg, std::uint8_t bg) {
  const ModeGeometry& g = geometry();
  const Font& font = FontOfHeight(g.cell_height_px);
  const Cell c = cells_[static_cast<std::size_t>((row - 1) * g.cols + (col - 1))];
  fg = static_cast<std::uint8_t>(fg & colour_mask());
  bg = static_cast<std::uint8_t>(bg & colour_mask());
  const int x0 = (col - 1) * g.cell_width_px;
  const int y0 = (row - 1) * g.cell_height_px;
  for (int y = 0; y < g.cell_height_px; ++y) {
    const std::uint8_t bits = font.Row(c.ch, y);
    std::uint8_t* line = &pixels_[static_cast<std::size_t>((y0 + y) * g.width_px + x0)];
    // The highest bit is the leftmost pixel: a row of 0x81 sets the first and the eighth. Clear
    // bits are painted too, so the cell's old pixels are fully replaced.
    for (int x = 0; x < g.cell_width_px; ++x) line[x] = (bits & (0x80 >> x)) ? fg : bg;
  }
  // The whole cell counts as drawn over, so even a blank printed on a banner's ink forgets it.
  if (!banners_.empty()) ForgetBannersOver(PixelRect{x0, y0, x0 + g.cell_width_px - 1, y0 + g.cell_height_px - 1});
}

}  // namespace korvanda::machine
