#include "textwin/screen_buffers.h"

#include <algorithm>
#include <new>

namespace korvanda::textwin {

namespace {

constexpr int kLargestImage = 65504;

std::unique_ptr<std::uint8_t[]> Take(ScreenBufferState& s, std::size_t bytes) {
  if (bytes > s.available_bytes) return nullptr;
  std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[bytes]);
  if (block) s.available_bytes -= bytes;
  return block;
}

void Give(ScreenBufferState& s, std::unique_ptr<std::uint8_t[]>& block) {
  if (!block) return;
  block.reset();
  s.available_bytes += std::min(s.block_bytes, std::numeric_limits<std::size_t>::max() - s.available_bytes);
}

// Makes screen 0: its image and the working copy.
int CreateScreen(ScreenBufferState& s, int rows, int cols) {
  if (rows < 1 || rows > 255 || cols < 1 || cols > 255) return 1;
  const int image_bytes = rows * cols * 2;
  // The size check of a signed 16-bit sum.
  if (image_bytes <= 32767 && image_bytes + 15 > 32767) return 3;
  s.block_bytes = static_cast<std::size_t>((image_bytes + 15) / 16) * 16;
  s.image = Take(s, s.block_bytes);
  if (!s.image) return 2;
  s.working = Take(s, s.block_bytes);
  if (!s.working) {
    Give(s, s.image);
    return 2;
  }
  for (int i = 0; i < image_bytes; i += 2) {
    s.image[static_cast<std::size_t>(i)] = ' ';
    s.image[static_cast<std::size_t>(i) + 1] = 7;
  }
  s.screen = ScreenRecord{rows, cols, 7, 0, 0, 0, true};
  s.order[0] = 0;
  s.order_count = 1;
  return 0;
}

}  // namespace

void ReserveScreenBuffers(ScreenBufferState& state, int rows, int cols, int& result) {
  if (rows < 1 || rows > 255 || cols < 1 || cols > 255 || rows * cols * 2 > kLargestImage) {
    result = -1;
    return;
  }
  // Blocks still held from an earlier call go back first, so none is lost.
  if (state.image || state.working) {
    Give(state, state.image);
    Give(state, state.working);
    state.order_count = 0;
  }
  // On a DOS machine the program's heap would now give 2 x (image + 16)
  // bytes back to the system; here the heap has no fixed size.
  result = CreateScreen(state, rows, cols);
}

void ReleaseScreenBuffers(ScreenBufferState& state, machine::Console& console) {
  for (int i = 0; i < state.order_count; ++i) Give(state, state.image);
  state.order_count = 0;
  state.screen.in_use = false;
  Give(state, state.working);
  console.SetCursorShape(state.cell_height_lines - 2, state.cell_height_lines - 1);
}

}  // namespace korvanda::textwin
