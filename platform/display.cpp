/*
 * Holds the screen of the emulated PC in memory: a grid of character cells, a byte per pixel in
 * graphics modes, the palette and the DAC colours. SetMode sizes and clears these stores, so the
 * geometry of the current mode bounds the later reads and writes. In graphics modes cell writes
 * and scrolling change the pixels along with the cells, while set_pixel leaves the cells alone.
 * Changes end in Touch.
 */
#include "platform/display.h"

#include <algorithm>

namespace korvanda::platform {

namespace {

// In each geometry rows times cell height gives the pixel height and columns times cell width the
// pixel width: here 25 * 16 = 400 and 80 * 8 = 640. Cell and pixel indexing rely on this.
const ModeGeometry kText{640, 400, 25, 80, 8, 16, false};
const ModeGeometry kG640x200{640, 200, 25, 80, 8, 8, true};
const ModeGeometry kG640x480{640, 480, 30, 80, 8, 16, true};
const ModeGeometry kG320x200{320, 200, 25, 40, 8, 8, true};

// The 16 colours as 6-bit DAC values (the VGA's defaults, brown included).
constexpr std::array<std::array<std::uint8_t, 3>, 16> kEgaColours6{{
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
    {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
    {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
}};

// Spreads 0..63 over 0..255, so 63 gives 255, 42 gives 170 and 21 gives 85; higher bits are masked
// off first.
std::uint8_t Scale6to8(std::uint8_t v) { return static_cast<std::uint8_t>((v & 63) * 255 / 63); }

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
  // Built on the first call and shared by later ones; colour 6, {42, 21, 0}, becomes 170, 85, 0.
  static const std::array<Rgb, 16> colours = [] {
    std::array<Rgb, 16> c{};
    for (std::size_t i = 0; i < 16; ++i) {
      c[i] = Rgb{Scale6to8(kEgaColours6[i][0]), Scale6to8(kEgaColours6[i][1]), Scale6to8(kEgaColours6[i][2])};
    }
    return c;
  }();
  return colours;
}

Display::Display() { SetMode(VideoMode::Text80x25); }

// Setting a mode is also a full reset: cells, pixels, banners, cursor, palette and DAC all start
// over, even when the mode stays the same.
void Display::SetMode(VideoMode mode) {
  mode_ = mode;
  const ModeGeometry& g = geometry();
  cells_.assign(static_cast<std::size_t>(g.rows * g.cols), Cell{});
  pixels_.assign(g.graphics ? static_cast<std::size_t>(g.width_px * g.height_px) : 0, 0);
  banners_.clear();
  cursor_ = CursorState{};
  ResetPalette();
  for (std::size_t i = 0; i < dac_.size(); ++i) dac_[i] = i < 16 ? kEgaColours6[i] : std::array<std::uint8_t, 3>{0, 0, 0};
  Touch();
}

Cell Display::cell(int row, int col) const {
  if (row < 1 || row > rows() || col < 1 || col > cols()) return Cell{};
  return cells_[static_cast<std::size_t>((row - 1) * cols() + (col - 1))];
}

void Display::set_cell(int row, int col, Cell c) {
  if (row < 1 || row > rows() || col < 1 || col > cols()) return;
  cells_[static_cast<std::size_t>((row - 1) * cols() + (col - 1))] = c;
  if (graphics()) DrawCellPixels(row, col);
  Touch();
}

// Moves the window up one row; edges are inclusive, count from 1 and are clipped to the screen.
// The bottom row is filled with blanks in attr, and a window of one row is just cleared.
void Display::ScrollUp(int top, int left, int bottom, int right, std::uint8_t attr) {
  top = std::max(top, 1);
  left = std::max(left, 1);
  bottom = std::min(bottom, rows());
  right = std::min(right, cols());
  if (top > bottom || left > right) return;
  const int n = cols();
  // Goes downwards so that each row is read before it is overwritten. On 80 columns with left 1, r
  // = 1 copies cells 80 onward (row 2) to cell 0 onward (row 1).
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
    const std::uint8_t bg = static_cast<std::uint8_t>((attr >> 4) & 15);
    for (int y = (bottom - 1) * g.cell_height_px; y < bottom * g.cell_height_px; ++y) {
      std::fill_n(pixels_.begin() + (y * g.width_px + x0), w, bg);
    }
  }
  Touch();
}

void Display::ResetPalette() {
  for (std::size_t i = 0; i < palette_.size(); ++i) palette_[i] = static_cast<int>(i);
  Touch();
}

// Index and colour wrap to 0..15, so index 17 changes entry 1.
void Display::SetPaletteEntry(int index, int colour) {
  palette_[static_cast<std::size_t>(index & 15)] = colour & 15;
  Touch();
}

// Two steps: the palette maps the index to one of the 16 fixed text colours. SetDac has no effect
// here.
Rgb Display::TextColour(int index) const { return VgaTextColours()[static_cast<std::size_t>(palette_entry(index))]; }

std::uint8_t Display::pixel(int x, int y) const {
  const ModeGeometry& g = geometry();
  if (!g.graphics || x < 0 || y < 0 || x >= g.width_px || y >= g.height_px) return 0;
  return pixels_[static_cast<std::size_t>(y * g.width_px + x)];
}

void Display::set_pixel(int x, int y, std::uint8_t colour) {
  const ModeGeometry& g = geometry();
  if (!g.graphics || x < 0 || y < 0 || x >= g.width_px || y >= g.height_px) return;
  pixels_[static_cast<std::size_t>(y * g.width_px + x)] = colour;
  Touch();
}

// The DAC keeps 6-bit parts; DacColour widens them when read.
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

// Text output in a graphics mode paints the cell with its colours; the glyph
// shapes come with the built-in fonts.
void Display::DrawCellPixels(int row, int col) {
  const ModeGeometry& g = geometry();
  const Cell c = cells_[static_cast<std::size_t>((row - 1) * g.cols + (col - 1))];
  const std::uint8_t bg = static_cast<std::uint8_t>((c.attr >> 4) & 15);
  for (int y = 0; y < g.cell_height_px; ++y) {
    const int py = (row - 1) * g.cell_height_px + y;
    std::fill_n(pixels_.begin() + (py * g.width_px + (col - 1) * g.cell_width_px), g.cell_width_px, bg);
  }
}

}  // namespace korvanda::platform
