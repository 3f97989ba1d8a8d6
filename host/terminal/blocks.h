// A picture into block symbols, one terminal cell for each 8 x 8 pixels:
// per cell the block element (halves, eighths, quadrants) whose shape best
// splits the cell's pixels into two colours, each the mean of its part.
// Pure and quick: a frame of 160 x 50 cells takes a few milliseconds.
#pragma once

#include <cstdint>
#include <vector>

#include "host/terminal/colours.h"

namespace korvanda::host {

// pixels: 0xRRGGBB words, cols * 8 wide and rows * 8 high.
std::vector<SymbolCell> BlockSymbols(const std::vector<std::uint32_t>& pixels, int cols, int rows);

}  // namespace korvanda::host
