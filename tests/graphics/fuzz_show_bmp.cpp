// libFuzzer target: the picture loader on arbitrary files.
#include <cstddef>
#include <cstdint>

#include "tests/graphics/show_bmp_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static korvanda::testing::ShowBmpFuzz fuzz;
  fuzz.Run(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
