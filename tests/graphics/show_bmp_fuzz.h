// One run of the picture loader on arbitrary bytes, for the fuzz target and
// the random-input test: any answer must be one of its result codes, no file
// may stay open, and nothing may land outside the screen.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "graphics/bmp.h"
#include "tests/support/harness.h"

namespace korvanda::testing {

class ShowBmpFuzz {
 public:
  ShowBmpFuzz() { gfx_.SetMode13(1); }

  // Returns ShowBmp's result; aborts on an answer it may never give.
  int Run(std::string_view bytes) {
    h_.dir.Write("Korvanda.BMP", bytes);
    // The last bytes choose where the picture goes, so fitting is tried too.
    const int x = bytes.size() > 1 ? static_cast<std::uint8_t>(bytes[bytes.size() - 1]) % 8 : 0;
    const int y = bytes.size() > 2 ? static_cast<std::uint8_t>(bytes[bytes.size() - 2]) % 8 : 0;
    int result = 0;
    graphics::ShowBmp(gfx_, "Korvanda.BMP", x, y, result);
    const bool known = (result >= -6 && result <= 8) || (result >= 19 && result <= 31);
    if (!known || state_.files.open_count() != 0 || h_.pc.display.pixels().size() != 320u * 200u) std::abort();
    return result;
  }

 private:
  Harness h_;
  graphics::GraphicsState state_;
  graphics::Graphics gfx_{h_.pc, state_};
};

}  // namespace korvanda::testing
