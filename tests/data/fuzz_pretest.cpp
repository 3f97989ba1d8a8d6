// libFuzzer target: the pre-test load, the literal count against the
// one-pass load (whole and in chunks) and the plain reference. The bytes up
// to the first NUL are the pre-test file, the rest a drawings file whose
// conversion (or, when it fails, the bytes themselves) is WINUMS.DTA.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/drawings.h"
#include "machine/failure.h"
#include "tests/data/random_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = bytes.find('\0');
  const std::string_view text = bytes.substr(0, cut);
  const std::string_view drawings = cut == std::string_view::npos ? std::string_view{} : bytes.substr(cut + 1);
  std::string winums;
  try {
    winums = korvanda::data::ConvertWinningText(drawings);
  } catch (const korvanda::machine::Failure&) {
    winums = drawings;
  }
  const std::string failure = korvanda::testing::CheckPretestInput(text, winums);
  if (!failure.empty()) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
