// libFuzzer target: the number entry and the match count (entry_fuzz.h).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "tests/reports/entry_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    korvanda::testing::FuzzEntryOnce(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const std::logic_error& e) {
    std::fprintf(stderr, "violation: %s\n", e.what());
    // libFuzzer keeps the input when the process dies, so a std::logic_error, including derived
    // ones such as std::out_of_range, must end in an abort and not a normal return.
    std::abort();
  }
  return 0;
}
