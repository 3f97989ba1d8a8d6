// The start-up memory check: two full-screen text images reserved outside
// the program's data, held until the first picture screen ends. Results are
// returned, not raised: 0 reserved, -1 rows or columns outside 1-255 or the
// image too large, 1 the same found when the screen is made, 2 no block of
// that size left, 3 an image of 32753-32767 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

#include "machine/console.h"

namespace korvanda::textwin {

struct ScreenRecord {
  int rows = 0;
  int cols = 0;
  int attr = 7;
  int cursor_row = 0;
  int cursor_col = 0;
  int origin = 0;
  bool in_use = false;
};

struct ScreenBufferState {
  // Bytes the system can still give; what a memory-short machine is to tests.
  std::size_t available_bytes = std::numeric_limits<std::size_t>::max();

  std::unique_ptr<std::uint8_t[]> image;    // blanks in attribute 7
  std::unique_ptr<std::uint8_t[]> working;  // not initialised
  std::size_t block_bytes = 0;              // each block, in whole 16-byte paragraphs
  ScreenRecord screen{};
  std::array<int, 16> order{};  // screens from the bottom; screen 0 first
  int order_count = 0;
  int cell_height_lines = 8;  // the text cell's scan lines, as cursor shapes count them
};

void ReserveScreenBuffers(ScreenBufferState& state, int rows, int cols, int& result);
// Gives back what is still held and sets an underline cursor (the cell's two
// bottom scan lines). A second call finds nothing to give back.
void ReleaseScreenBuffers(ScreenBufferState& state, machine::Console& console);

}  // namespace korvanda::textwin
