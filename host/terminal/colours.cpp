/*
 * Measures how far apart two colours look, in Lab, to snap a colour to a fixed palette and to
 * choose between two symbol drawings of one picture. A Palette converts its entries once, when
 * built; Nearest scans them and keeps its answers in a cache that it updates although it is const.
 * The two ready palettes are built at first use and then shared. PickCloser estimates each cell's
 * look with Coverage and Mix, and compares that with the mean of the pixels under the cell.
 */
#include "host/terminal/colours.h"

#include <cmath>

#include "host/terminal/frame.h"

namespace korvanda::host {
namespace {

// Values up to 10 take the straight part (10 / 255 is about 0.039), 11 and above the power curve.
float Linear(std::uint8_t v) {
  const float c = v / 255.0f;
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float LabF(float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; }

}  // namespace

machine::Rgb Mix(machine::Rgb fg, machine::Rgb bg, float a) {
  // With a in 0..1 the result stays within a byte: 255 over 0 at 0.25 gives 63.75, stored as 64.
  auto m = [a](std::uint8_t f, std::uint8_t b) { return static_cast<std::uint8_t>(std::lround(f * a + b * (1 - a))); };
  return machine::Rgb{m(fg.r, bg.r), m(fg.g, bg.g), m(fg.b, bg.b)};
}

Lab ToLab(machine::Rgb c) {
  const float r = Linear(c.r), g = Linear(c.g), b = Linear(c.b);
  // sRGB to XYZ (D65), each over the white point.
  const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
  const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
  const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
  const float fx = LabF(x), fy = LabF(y), fz = LabF(z);
  return Lab{116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

float DeltaE(const Lab& x, const Lab& y) {
  const float dl = x.l - y.l, da = x.a - y.a, db = x.b - y.b;
  return std::sqrt(dl * dl + da * da + db * db);
}

float Coverage(char32_t ch) {
  const auto o = static_cast<std::uint32_t>(ch);
  if (ch == U' ') return 0;
  if (o == 0x2580 || o == 0x2590 || o == 0x2592 || o == 0x259A || o == 0x259E) return 0.5f;
  if (o >= 0x2581 && o <= 0x2588) return static_cast<float>(o - 0x2580) / 8;
  // These blocks shrink as the code grows: 0x2589 gives 7/8, 0x258F gives 1/8.
  if (o >= 0x2589 && o <= 0x258F) return static_cast<float>(0x2590 - o) / 8;
  if (o == 0x2591) return 0.25f;
  if (o == 0x2593) return 0.75f;
  if (o == 0x2594 || o == 0x2595 || o == 0x2502) return 0.125f;
  if (o == 0x2596 || o == 0x2597 || o == 0x2598 || o == 0x259D) return 0.25f;
  if (o == 0x2599 || o == 0x259B || o == 0x259C || o == 0x259F) return 0.75f;
  // Any other character, letters included, counts as half covered.
  return 0.5f;
}

Palette::Palette(std::vector<machine::Rgb> colours) : colours_(std::move(colours)) {
  for (const machine::Rgb c : colours_) labs_.push_back(ToLab(c));
}

machine::Rgb Palette::Nearest(machine::Rgb c) const {
  // The added one keeps black (0) from matching an empty slot. The whole colour is compared, so
  // colours sharing a slot only evict each other.
  const std::uint32_t key = (std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b) + 1;
  Cached& slot = cache_[(c.r * 7 + c.g * 31 + c.b * 131) & 1023];
  if (slot.rgb_plus_one == key) return slot.nearest;
  const Lab l = ToLab(c);
  // The palette must not be empty, as entry 0 is the starting answer; on a tie the lower index
  // stays.
  std::size_t best = 0;
  float best_d = 1e30f;
  for (std::size_t i = 0; i < labs_.size(); ++i) {
    const float d = DeltaE(l, labs_[i]);
    if (d < best_d) best = i, best_d = d;
  }
  slot = Cached{key, colours_[best]};
  return colours_[best];
}

const Palette& Xterm256Palette() {
  static const Palette p = [] {
    std::vector<machine::Rgb> c;
    for (int i = 16; i < 256; ++i) c.push_back(Xterm256Colour(i));
    return Palette(std::move(c));
  }();
  return p;
}

const Palette& VgaPalette() {
  static const Palette p(std::vector<machine::Rgb>(machine::VgaTextColours().begin(), machine::VgaTextColours().end()));
  return p;
}

void PickCloser(const std::vector<std::uint32_t>& picture, int width, std::vector<SymbolCell>& cells,
                const std::vector<SymbolCell>& other, int cols) {
  for (std::size_t i = 0; i < cells.size() && i < other.size(); ++i) {
    // Both of one colour alike: nothing to choose.
    if (cells[i].ch == other[i].ch && cells[i].fg == other[i].fg && cells[i].bg == other[i].bg) continue;
    if ((cells[i].ch == U' ' || cells[i].fg == cells[i].bg) && (other[i].ch == U' ' || other[i].fg == other[i].bg) &&
        cells[i].bg == other[i].bg) {
      continue;
    }
    // With 40 cols, cell 41 starts at pixel (8, 8). The picture must cover the full 8 x 8 block of
    // each cell compared, since the reads below are not bounds-checked.
    const int x0 = static_cast<int>(i % static_cast<std::size_t>(cols)) * 8;
    const int y0 = static_cast<int>(i / static_cast<std::size_t>(cols)) * 8;
    int r = 0, g = 0, b = 0;
    for (int y = y0; y < y0 + 8; ++y) {
      for (int x = x0; x < x0 + 8; ++x) {
        const std::uint32_t p =
            picture[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
        r += static_cast<int>(p >> 16 & 255);
        g += static_cast<int>(p >> 8 & 255);
        b += static_cast<int>(p & 255);
      }
    }
    const Lab want = ToLab(machine::Rgb{static_cast<std::uint8_t>(r / 64), static_cast<std::uint8_t>(g / 64),
                                        static_cast<std::uint8_t>(b / 64)});
    auto miss = [&](const SymbolCell& s) { return DeltaE(want, ToLab(Mix(s.fg, s.bg, Coverage(s.ch)))); };
    // On a tie the cell already in place stays.
    if (miss(other[i]) < miss(cells[i])) cells[i] = other[i];
  }
}

}  // namespace korvanda::host
