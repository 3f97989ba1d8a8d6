// Colours for a terminal with a fixed palette (256 or 16 colours): the
// nearest entry in CIE Lab, and the pick between two conversions of a
// picture into symbols by how close each cell's mean colour comes to the
// picture's. Pure.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "machine/display.h"

namespace korvanda::host {

// One terminal cell of a picture drawn in symbols.
struct SymbolCell {
  char32_t ch = U' ';
  machine::Rgb fg{};
  machine::Rgb bg{};
};

struct Lab {
  float l = 0, a = 0, b = 0;
};
Lab ToLab(machine::Rgb c);
float DeltaE(const Lab& x, const Lab& y);  // CIE76

// The share of a cell that a block symbol's foreground covers.
float Coverage(char32_t ch);
// fg over bg in share a.
machine::Rgb Mix(machine::Rgb fg, machine::Rgb bg, float a);

class Palette {
 public:
  explicit Palette(std::vector<machine::Rgb> colours);
  // The entry nearest c in CIE Lab.
  machine::Rgb Nearest(machine::Rgb c) const;

 private:
  std::vector<machine::Rgb> colours_;
  std::vector<Lab> labs_;
  struct Cached {
    std::uint32_t rgb_plus_one = 0;
    machine::Rgb nearest{};
  };
  mutable std::array<Cached, 1024> cache_{};
};
// xterm's fixed 240 (the cube and the grey ramp; the first 16 are the
// user's theme), and the 16 PC colours.
const Palette& Xterm256Palette();
const Palette& VgaPalette();

// Cell by cell, keeps in `cells` whichever of cells and other shows a mean
// colour closer to the picture's (0xRRGGBB words, width wide, 8 x 8 pixels
// a cell, cols cells a row).
void PickCloser(const std::vector<std::uint32_t>& picture, int width, std::vector<SymbolCell>& cells,
                const std::vector<SymbolCell>& other, int cols);

}  // namespace korvanda::host
