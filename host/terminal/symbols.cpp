// A graphics screen as block symbols with its texts on top, filling the
// terminal. The pipeline, per frame:
//  1. the screen's pixels resampled to 8 x 8 per terminal cell of the
//     picture (k x the mode's grid, centred);
//  2. horizontal rules found (a cell's foot of one colour that runs on into
//     a neighbour and is not the cell's own colour): they become coloured
//     underlines, and the converter sees the cell without them, so a
//     vertical rule in the same cell survives;
//  3. the texts (the text grid and the banners) placed, each cell they
//     cover, and the pixels they were drawn from, painted in their ground
//     colour, so no stray pixel text shows beside them;
//  4. a block symbol and two colours per cell (blocks.h; in 256
//     and 16 colours the closer of two ways into the terminal's colours,
//     cell by cell: colours.h);
//  5. the texts on top as real characters.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "machine/cp437.h"
#include "machine/fonts.h"
#include "host/terminal/blocks.h"
#include "host/terminal/colours.h"
#include "host/terminal/frame.h"
#include "host/terminal/graphics.h"

namespace korvanda::host {
namespace {

constexpr int kCellPx = 8;  // the converter's cell: 8 x 8 pixels

// Blanks, and the block graphics that are pixels like any other.
bool IsOverlaid(std::uint8_t ch) {
  if (ch == ' ' || ch == 0 || ch == 255) return false;
  return !((ch >= 176 && ch <= 178) || (ch >= 219 && ch <= 223));
}

// A picture as 0xRRGGBB words.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> px;
  std::uint32_t& at(int x, int y) {
    return px[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
  std::uint32_t at(int x, int y) const {
    return px[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
  void Fill(int x0, int y0, int x1, int y1, std::uint32_t c) {  // [x0, x1) x [y0, y1)
    for (int y = std::max(y0, 0); y < std::min(y1, height); ++y) {
      for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) at(x, y) = c;
    }
  }
};

std::uint32_t Pack(machine::Rgb c) { return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b; }
machine::Rgb Unpack(std::uint32_t p) {
  return machine::Rgb{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                      static_cast<std::uint8_t>(p)};
}

// The screen resampled to width x height: whole source pixels where it
// grows, the mean of the pixels each covers where it shrinks.
Picture Resample(const machine::Display& d, int width, int height) {
  const machine::ModeGeometry& g = d.geometry();
  std::array<machine::Rgb, 256> dac{};
  for (int i = 0; i < 256; ++i) dac[static_cast<std::size_t>(i)] = d.DacColour(i);
  Picture p{width, height,
            std::vector<std::uint32_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height))};
  const std::vector<std::uint8_t>& src = d.pixels();
  for (int y = 0; y < height; ++y) {
    const int y0 = y * g.height_px / height;
    const int y1 = std::max((y + 1) * g.height_px / height, y0 + 1);
    for (int x = 0; x < width; ++x) {
      const int x0 = x * g.width_px / width;
      const int x1 = std::max((x + 1) * g.width_px / width, x0 + 1);
      if (y1 - y0 == 1 && x1 - x0 == 1) {
        p.at(x, y) = Pack(dac[src[static_cast<std::size_t>(y0 * g.width_px + x0)]]);
        continue;
      }
      int r = 0, gr = 0, b = 0;
      for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx) {
          const machine::Rgb c = dac[src[static_cast<std::size_t>(sy * g.width_px + sx)]];
          r += c.r;
          gr += c.g;
          b += c.b;
        }
      }
      const int n = (y1 - y0) * (x1 - x0);
      p.at(x, y) = Pack(machine::Rgb{static_cast<std::uint8_t>(r / n), static_cast<std::uint8_t>(gr / n),
                                     static_cast<std::uint8_t>(b / n)});
    }
  }
  return p;
}

// A horizontal rule along a cell's foot: its colour and how many pixel rows
// it takes (0: none).
struct Rule {
  std::uint32_t colour = 0;
  int rows = 0;
};

Rule RuleAt(const Picture& p, int col, int row) {
  const int x0 = col * kCellPx, y0 = row * kCellPx, foot = y0 + kCellPx - 1;
  const std::uint32_t c = p.at(x0, foot);
  int rows = 0;
  // At most half the cell: a thicker band is the picture, not a rule.
  while (rows < kCellPx / 2) {
    const int y = foot - rows;
    bool whole = true;
    for (int x = x0; x < x0 + kCellPx && whole; ++x) whole = p.at(x, y) == c;
    if (!whole) break;
    ++rows;
  }
  if (rows == 0 || rows == kCellPx / 2) return {};
  const bool runs_on = (x0 > 0 && p.at(x0 - 1, foot) == c) || (x0 + kCellPx < p.width && p.at(x0 + kCellPx, foot) == c);
  if (!runs_on) return {};
  // A line, not the edge of what lies below.
  if (foot + 1 < p.height) {
    bool below_same = true;
    for (int x = x0; x < x0 + kCellPx && below_same; ++x) below_same = p.at(x, foot + 1) == c;
    if (below_same) return {};
  }
  // The cell's own colour: the commonest above the rule.
  std::array<std::pair<std::uint32_t, int>, kCellPx * kCellPx> seen{};
  int kinds = 0;
  for (int y = y0; y <= foot - rows; ++y) {
    for (int x = x0; x < x0 + kCellPx; ++x) {
      const std::uint32_t v = p.at(x, y);
      int i = 0;
      while (i < kinds && seen[static_cast<std::size_t>(i)].first != v) ++i;
      if (i == kinds) seen[static_cast<std::size_t>(kinds++)] = {v, 0};
      ++seen[static_cast<std::size_t>(i)].second;
    }
  }
  const auto own = std::max_element(seen.begin(), seen.begin() + kinds,
                                    [](const auto& a, const auto& b) { return a.second < b.second; });
  if (own->first == c) return {};
  return Rule{c, rows};
}

// A vertical rule through a cell: one colour in one or two neighbouring
// pixel columns from top to foot, the rest of the cell another. Block
// symbols cannot draw a line between a cell's edges and chafa blurs it, so
// it becomes the thin line nearest its place: at the left edge, in the
// middle, or at the right edge.
std::optional<SymbolCell> VerticalRuleAt(const Picture& p, int col, int row) {
  const int x0 = col * kCellPx, y0 = row * kCellPx;
  auto column_colour = [&](int x) -> std::optional<std::uint32_t> {
    const std::uint32_t c = p.at(x, y0);
    for (int y = y0 + 1; y < y0 + kCellPx; ++y) {
      if (p.at(x, y) != c) return std::nullopt;
    }
    return c;
  };
  std::array<std::uint32_t, kCellPx> colours{};
  for (int x = 0; x < kCellPx; ++x) {
    const auto c = column_colour(x0 + x);
    if (!c) return std::nullopt;
    colours[static_cast<std::size_t>(x)] = *c;
  }
  // The ground: the colour of most columns; the rule: the others, together.
  const std::uint32_t ground = colours[0] == colours[kCellPx - 1] ? colours[0] : colours[kCellPx / 2];
  int first = -1, last = -1;
  for (int x = 0; x < kCellPx; ++x) {
    if (colours[static_cast<std::size_t>(x)] == ground) continue;
    if (first < 0) first = x;
    last = x;
  }
  if (first < 0 || last - first > 1) return std::nullopt;
  const std::uint32_t line = colours[static_cast<std::size_t>(first)];
  if (colours[static_cast<std::size_t>(last)] != line) return std::nullopt;
  for (int x = 0; x < kCellPx; ++x) {
    if (x < first || x > last) {
      if (colours[static_cast<std::size_t>(x)] != ground) return std::nullopt;
    }
  }
  const int middle = first + last;  // twice the line's place
  const char32_t ch = middle <= 3 ? U'\u258F' : (middle >= 11 ? U'\u2595' : U'\u2502');
  return SymbolCell{ch, Unpack(line), Unpack(ground)};
}

// A character put on top of the picture, at a cell of the picture.
struct Overlay {
  int row = 0;
  int col = 0;
  char32_t ch = U' ';
  machine::Rgb fg{};
  machine::Rgb bg{};
};

// The commonest colour index among counts; -1 when all are zero.
int Commonest(const std::array<int, 256>& counts) {
  const auto it = std::max_element(counts.begin(), counts.end());
  return *it > 0 ? static_cast<int>(it - counts.begin()) : -1;
}

// A text's colours as drawn: the commonest colour under the glyph's set
// pixels and under its clear ones. glyph(x, y) says whether the pixel at
// (x, y) of the box is set.
template <typename Glyph>
std::pair<machine::Rgb, machine::Rgb> InkAndGround(const machine::Display& d, int x0, int y0, int w, int h,
                                                   Glyph glyph) {
  std::array<int, 256> ink{}, ground{};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) ++(glyph(x, y) ? ink : ground)[d.pixel(x0 + x, y0 + y)];
  }
  const int g = Commonest(ground);
  const int i = Commonest(ink);
  const machine::Rgb bg = d.DacColour(g >= 0 ? g : (i >= 0 ? i : 0));
  machine::Rgb fg = i >= 0 ? d.DacColour(i) : bg;
  if (fg == bg) fg = bg.r + bg.g + bg.b > 3 * 128 ? machine::Rgb{0, 0, 0} : machine::Rgb{255, 255, 255};
  return {fg, bg};
}

// Where the texts go, and the pixels they take over painted in their ground.
class Texts {
 public:
  Texts(const machine::Display& d, const SymbolLayout& l, Picture& p)
      : d_(d),
        l_(l),
        p_(p),
        g_(d.geometry()),
        sx_(static_cast<double>(p.width) / g_.width_px),
        sy_(static_cast<double>(p.height) / g_.height_px) {}

  // The text grid: each run of characters (single blanks inside it kept)
  // starts at the cell under its first character; its characters follow k
  // cells apart, as their pixels do (a 40-column run packed to 80 columns).
  void Grid() {
    const machine::Font& font = machine::FontOfHeight(g_.cell_height_px);
    const int cw = g_.cell_width_px, ch = g_.cell_height_px;
    for (int r = 1; r <= d_.rows(); ++r) {
      const int row = std::clamp(static_cast<int>(((r - 1) * ch + ch / 2) * sy_) / kCellPx, 0, l_.rows - 1);
      int c = 1;
      while (c <= d_.cols()) {
        if (!IsOverlaid(d_.cell(r, c).ch)) {
          ++c;
          continue;
        }
        int col = static_cast<int>((c - 1) * cw * sx_) / kCellPx;
        while (c <= d_.cols()) {
          const std::uint8_t code = d_.cell(r, c).ch;
          if (!IsOverlaid(code) && (c == d_.cols() || !IsOverlaid(d_.cell(r, c + 1).ch))) break;
          const int x0 = (c - 1) * cw, y0 = (r - 1) * ch;
          const auto [fg, bg] = InkAndGround(d_, x0, y0, cw, ch, [&](int x, int y) {
            return IsOverlaid(code) && (font.Row(code, y) & (0x80 >> x)) != 0;
          });
          Paint(x0, y0, x0 + cw, y0 + ch, bg);
          Put(row, col, IsOverlaid(code) ? machine::Cp437ToUnicode(code) : U' ', fg, bg);
          col += l_.k;
          ++c;
        }
      }
    }
  }

  // Each banner centred on its box (blanks at either end left out), on the
  // row the box covers most.
  void Banners() {
    const machine::Font& font = machine::BuiltinFont(0);
    for (const machine::BannerText& b : d_.banners()) {
      const std::size_t first = b.text.find_first_not_of(std::string_view(" \0\xff", 3));
      if (first == std::string::npos) continue;
      const std::size_t last = b.text.find_last_not_of(std::string_view(" \0\xff", 3));
      const std::string text = b.text.substr(first, last - first + 1);
      const int xs = std::max(b.xscale, 1), ys = std::max(b.yscale, 1);
      const int x0 = b.x + static_cast<int>(first) * 8 * xs, w = static_cast<int>(text.size()) * 8 * xs;
      const int h = font.height_px * ys;
      const auto [fg, bg] = InkAndGround(d_, x0, b.y, w, h, [&](int x, int y) {
        const auto code = static_cast<std::uint8_t>(text[static_cast<std::size_t>(x / xs / 8)]);
        return (font.Row(code, y / ys) & (0x80 >> (x / xs % 8))) != 0;
      });
      Paint(x0, b.y, x0 + w, b.y + h, bg);
      // Rows of the picture in screen pixels: the one the box covers most.
      const double row_h = static_cast<double>(kCellPx) / sy_;
      int best_row = 0;
      double best = -1;
      for (int r = static_cast<int>(b.y / row_h); r <= static_cast<int>((b.y + h - 1) / row_h); ++r) {
        const double cover = std::min<double>(b.y + h, (r + 1) * row_h) - std::max<double>(b.y, r * row_h);
        if (cover > best) best = cover, best_row = r;
      }
      const double centre = (x0 + w / 2.0) * sx_ / kCellPx;
      const int n = static_cast<int>(text.size());
      int col = static_cast<int>(std::lround(centre - n / 2.0));
      col = std::clamp(col, 0, std::max(l_.cols - n, 0));
      for (int i = 0; i < n; ++i) {
        Put(std::clamp(best_row, 0, l_.rows - 1), col + i,
            machine::Cp437ToUnicode(static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)])), fg, bg);
      }
    }
  }

  std::vector<Overlay>& overlays() { return overlays_; }

 private:
  // Screen pixels [x0, x1) x [y0, y1) in the picture, in colour c.
  void Paint(int x0, int y0, int x1, int y1, machine::Rgb c) {
    p_.Fill(static_cast<int>(x0 * sx_), static_cast<int>(y0 * sy_), static_cast<int>(std::ceil(x1 * sx_)),
            static_cast<int>(std::ceil(y1 * sy_)), Pack(c));
  }
  void Put(int row, int col, char32_t ch, machine::Rgb fg, machine::Rgb bg) {
    if (col < 0 || col >= l_.cols) return;
    overlays_.push_back(Overlay{row, col, ch, fg, bg});
    p_.Fill(col * kCellPx, row * kCellPx, (col + 1) * kCellPx, (row + 1) * kCellPx, Pack(bg));
  }

  const machine::Display& d_;
  const SymbolLayout& l_;
  Picture& p_;
  const machine::ModeGeometry& g_;
  double sx_, sy_;  // picture pixels per screen pixel
  std::vector<Overlay> overlays_;
};

}  // namespace

SymbolLayout SymbolLayoutFor(const machine::Display& display, const TermGeometry& term) {
  // The mode's own rows where the terminal has them, else 25: whichever
  // gives the bigger picture (the own rows when even).
  auto with_rows = [&](int rows) {
    SymbolLayout l;
    l.k = std::max(std::min(term.cols / 80, term.rows / rows), 1);
    l.rows = rows * l.k;
    l.cols = 80 * l.k;
    return l;
  };
  SymbolLayout l = with_rows(25);
  if (display.rows() > 25 && term.rows >= display.rows()) {
    const SymbolLayout own = with_rows(display.rows());
    if (own.rows * own.cols >= l.rows * l.cols) l = own;
  }
  l.term_rows = std::max(term.rows, l.rows);
  l.term_cols = std::max(term.cols, l.cols);
  l.top = (l.term_rows - l.rows) / 2;
  l.left = (l.term_cols - l.cols) / 2;
  return l;
}

Frame TerminalGraphics::SymbolFrame(const machine::Display& display, const TermGeometry& term) {
  const SymbolLayout l = SymbolLayoutFor(display, term);
  Frame f(l.term_rows, l.term_cols);
  f.cursor.visible = false;
  // Round the picture: the screen's border colour.
  const machine::Rgb border = display.DacColour(0);
  for (TermCell& t : f.cells) t = TermCell{U' ', border, border};

  Picture p = Resample(display, l.cols * kCellPx, l.rows * kCellPx);
  std::vector<Rule> rules(static_cast<std::size_t>(l.rows) * static_cast<std::size_t>(l.cols));
  for (int r = 0; r < l.rows; ++r) {
    for (int c = 0; c < l.cols; ++c) rules[static_cast<std::size_t>(r * l.cols + c)] = RuleAt(p, c, r);
  }
  Texts texts(display, l, p);
  texts.Grid();
  texts.Banners();
  // A rule under a text stays (a date keeps its underline) where it shows
  // on the text's ground; one the texts painted over is gone.
  std::vector<bool> overlaid(rules.size(), false);
  for (const Overlay& o : texts.overlays()) {
    overlaid[static_cast<std::size_t>(o.row * l.cols + o.col)] = true;
    Rule& rule = rules[static_cast<std::size_t>(o.row * l.cols + o.col)];
    if (rule.colour == Pack(o.bg)) rule = {};
  }
  for (int r = 0; r < l.rows; ++r) {
    for (int c = 0; c < l.cols; ++c) {
      Rule& rule = rules[static_cast<std::size_t>(r * l.cols + c)];
      if (rule.rows == 0 || overlaid[static_cast<std::size_t>(r * l.cols + c)]) continue;
      const int foot = r * kCellPx + kCellPx - 1;
      for (int x = c * kCellPx; x < (c + 1) * kCellPx && rule.rows > 0; ++x) {
        if (p.at(x, foot) != rule.colour) rule = {};
      }
    }
  }
  // The converter sees each ruled cell with the row above the rule in its place.
  for (int r = 0; r < l.rows; ++r) {
    for (int c = 0; c < l.cols; ++c) {
      const Rule& rule = rules[static_cast<std::size_t>(r * l.cols + c)];
      const int above = r * kCellPx + kCellPx - 1 - rule.rows;
      for (int y = above + 1; rule.rows > 0 && y < (r + 1) * kCellPx; ++y) {
        for (int x = c * kCellPx; x < (c + 1) * kCellPx; ++x) p.at(x, y) = p.at(x, above);
      }
    }
  }

  auto at = [&](int r, int c) -> TermCell& { return f.at(l.top + r + 1, l.left + c + 1); };
  std::vector<SymbolCell> cells = BlockSymbols(p.px, l.cols, l.rows);
  const Palette* palette = depth_ == ColourDepth::Xterm256 ? &Xterm256Palette()
                           : depth_ == ColourDepth::Ansi16 ? &VgaPalette()
                                                           : nullptr;
  std::vector<bool> lines(cells.size(), false);
  for (int r = 0; r < l.rows; ++r) {
    for (int c = 0; c < l.cols; ++c) {
      if (const std::optional<SymbolCell> line = VerticalRuleAt(p, c, r)) {
        cells[static_cast<std::size_t>(r * l.cols + c)] = *line;
        lines[static_cast<std::size_t>(r * l.cols + c)] = true;
      }
    }
  }
  if (palette != nullptr) {
    // The closer, cell by cell, of two ways into the terminal's colours:
    // both of the cell's colours to their nearest in CIE Lab, or the cell
    // in one colour, the nearest to its mean.
    std::vector<SymbolCell> solid(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
      SymbolCell& s = cells[i];
      const machine::Rgb mean = palette->Nearest(Mix(s.fg, s.bg, Coverage(s.ch)));
      solid[i] = SymbolCell{U' ', mean, mean};
      s.fg = palette->Nearest(s.fg);
      s.bg = palette->Nearest(s.bg);
      // A rule stays a line, though a tint may match the cell's mean better.
      if (lines[i]) solid[i] = s;
    }
    PickCloser(p.px, p.width, cells, solid, l.cols);
  }
  for (int r = 0; r < l.rows; ++r) {
    for (int c = 0; c < l.cols; ++c) {
      const SymbolCell& s = cells[static_cast<std::size_t>(r * l.cols + c)];
      at(r, c) = TermCell{s.ch, s.fg, s.bg};
    }
  }
  for (const Overlay& o : texts.overlays()) {
    TermCell& t = at(o.row, o.col);
    t.ch = o.ch;
    t.fg = o.fg;
    t.bg = o.bg;
  }
  for (int r = 0; r < l.rows; ++r) {
    for (int c = 0; c < l.cols; ++c) {
      const Rule& rule = rules[static_cast<std::size_t>(r * l.cols + c)];
      if (rule.rows == 0) continue;
      TermCell& t = at(r, c);
      t.underline = true;
      t.underline_colour = Unpack(rule.colour);
    }
  }
  return f;
}

}  // namespace korvanda::host
