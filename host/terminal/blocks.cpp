/*
 * Reduces each 8 x 8 block of pixels to one character with a foreground and a background colour.
 * OneCell gathers sums per row, column and quadrant in a single pass, then builds each candidate
 * shape from those sums instead of going over the pixels again. The shape with the smallest
 * squared colour error wins, and a plain blank cell is the one to beat.
 */
#include "host/terminal/blocks.h"

#include <array>

namespace korvanda::host {
namespace {

// A symbol's foreground: rows [from, to), columns [from, to), or
// quadrants (bit 0 upper left, 1 upper right, 2 lower left, 3 lower right).
struct Shape {
  char32_t ch;
  enum class Kind { Rows, Columns, Quadrants } kind;
  int from = 0;
  int to = 0;
};

using K = Shape::Kind;
// The simpler shapes first: they win a tie.
constexpr Shape kShapes[] = {
    {U'\u2580', K::Rows, 0, 4},      {U'\u258C', K::Columns, 0, 4},   {U'\u2581', K::Rows, 7, 8},
    {U'\u2582', K::Rows, 6, 8},      {U'\u2583', K::Rows, 5, 8},      {U'\u2585', K::Rows, 3, 8},
    {U'\u2586', K::Rows, 2, 8},      {U'\u2587', K::Rows, 1, 8},      {U'\u2594', K::Rows, 0, 1},
    {U'\u258F', K::Columns, 0, 1},   {U'\u258E', K::Columns, 0, 2},   {U'\u258D', K::Columns, 0, 3},
    {U'\u258B', K::Columns, 0, 5},   {U'\u258A', K::Columns, 0, 6},   {U'\u2589', K::Columns, 0, 7},
    {U'\u2595', K::Columns, 7, 8},   {U'\u2596', K::Quadrants, 4, 0}, {U'\u2597', K::Quadrants, 8, 0},
    {U'\u2598', K::Quadrants, 1, 0}, {U'\u259D', K::Quadrants, 2, 0}, {U'\u259A', K::Quadrants, 9, 0},
    {U'\u259E', K::Quadrants, 6, 0},
};

// Sums over a part of a cell: of each channel, of the squares, and the count.
struct Sums {
  // sq is the sum of the squares of all three channels, which lets Error work without the pixels.
  double r = 0, g = 0, b = 0, sq = 0;
  int n = 0;
  Sums& operator+=(const Sums& o) {
    r += o.r, g += o.g, b += o.b, sq += o.sq, n += o.n;
    return *this;
  }
  Sums operator-(const Sums& o) const { return Sums{r - o.r, g - o.g, b - o.b, sq - o.sq, n - o.n}; }
  // The squared error of showing the part in its mean colour.
  double Error() const { return n == 0 ? 0 : sq - (r * r + g * g + b * b) / n; }
  machine::Rgb Mean() const {
    if (n == 0) return {};
    // Adding 0.5 rounds to nearest; a mean of 255 becomes 255.5 and still truncates to 255.
    auto m = [this](double v) { return static_cast<std::uint8_t>(v / n + 0.5); };
    return machine::Rgb{m(r), m(g), m(b)};
  }
};

SymbolCell OneCell(const std::array<std::uint32_t, 64>& px) {
  std::array<Sums, 8> rows{}, columns{};
  std::array<Sums, 4> quadrants{};
  Sums all;
  bool uniform = true;
  for (int i = 0; i < 64; ++i) {
    const std::uint32_t p = px[static_cast<std::size_t>(i)];
    uniform = uniform && p == px[0];
    const double r = p >> 16 & 255, g = p >> 8 & 255, b = p & 255;
    const Sums one{r, g, b, r * r + g * g + b * b, 1};
    const int x = i % 8, y = i / 8;
    rows[static_cast<std::size_t>(y)] += one;
    columns[static_cast<std::size_t>(x)] += one;
    // The index matches the quadrant bits of Shape: x = 5, y = 2 gives 1, the upper right.
    quadrants[static_cast<std::size_t>((y >= 4 ? 2 : 0) + (x >= 4 ? 1 : 0))] += one;
    all += one;
  }
  if (uniform) {
    const machine::Rgb c = all.Mean();
    return SymbolCell{U' ', c, c};
  }
  // The shape whose two parts, each in its mean colour, come closest.
  double best = all.Error();
  SymbolCell out{U' ', all.Mean(), all.Mean()};
  for (const Shape& s : kShapes) {
    Sums fg;
    if (s.kind == K::Rows) {
      for (int y = s.from; y < s.to; ++y) fg += rows[static_cast<std::size_t>(y)];
    } else if (s.kind == K::Columns) {
      for (int x = s.from; x < s.to; ++x) fg += columns[static_cast<std::size_t>(x)];
    } else {
      for (int q = 0; q < 4; ++q) {
        // A mask of 9 has bits 0 and 3, so it adds the upper left and lower right quadrants.
        if (s.from & (1 << q)) fg += quadrants[static_cast<std::size_t>(q)];
      }
    }
    // The background is whatever the foreground leaves. Hence a shape's complement needs no table
    // entry: the left half with its colours exchanged shows the right half.
    const Sums bg = all - fg;
    const double e = fg.Error() + bg.Error();
    // The margin keeps rounding noise from replacing an earlier, simpler shape that fits equally
    // well.
    if (e < best - 1e-6) {
      best = e;
      out = SymbolCell{s.ch, fg.Mean(), bg.Mean()};
    }
  }
  return out;
}

}  // namespace

// pixels must hold cols * 8 * rows * 8 words, row by row without padding.
std::vector<SymbolCell> BlockSymbols(const std::vector<std::uint32_t>& pixels, int cols, int rows) {
  std::vector<SymbolCell> out(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows));
  const auto width = static_cast<std::size_t>(cols) * 8;
  std::array<std::uint32_t, 64> px{};
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      for (int y = 0; y < 8; ++y) {
        // With 10 columns a pixel row is 80 words, so r = 1, y = 2 starts at 10 * 80 = 800.
        const std::size_t row = (static_cast<std::size_t>(r) * 8 + static_cast<std::size_t>(y)) * width;
        for (int x = 0; x < 8; ++x) {
          px[static_cast<std::size_t>(y * 8 + x)] =
              pixels[row + static_cast<std::size_t>(c) * 8 + static_cast<std::size_t>(x)];
        }
      }
      out[static_cast<std::size_t>(r * cols + c)] = OneCell(px);
    }
  }
  return out;
}

}  // namespace korvanda::host
