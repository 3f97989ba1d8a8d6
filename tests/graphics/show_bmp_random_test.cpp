// A short run of the picture loader on mutated pictures (the long runs are
// `make fuzz`; the test run replays their corpus as fuzz_show_bmp.corpus).
#include <gtest/gtest.h>

#include <random>

#include "tests/graphics/bmp_builder.h"
#include "tests/graphics/show_bmp_fuzz.h"

namespace korvanda {
namespace {

// The fixed generator seed makes each run try the same pictures. Bounds and result codes are
// checked inside Run, which aborts on a bad one.
TEST(ShowBmpFuzz, MutatedPicturesGetAResultCodeAndStayInBounds) {
  testing::ShowBmpFuzz fuzz;
  std::mt19937 rng(12345);
  testing::BmpLayout small;
  small.width = 7;
  small.height = 5;
  const std::string seeds[] = {testing::MakeBmp(small), testing::MakeBmp({})};
  int drawn = 0, refused = 0;
  for (int i = 0; i < 1500; ++i) {
    std::string b = seeds[i % 2];
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
      switch (rng() % 5) {
        case 0: b[rng() % b.size()] = static_cast<char>(rng()); break;
        case 1: b.resize(rng() % (b.size() + 1)); break;
        // Overwrites one of eight 4-byte header fields, at offsets 2 to 30.
        case 2: testing::PutLe(b, 2 + 4 * (rng() % 8), static_cast<std::uint32_t>(rng()), 4); break;
        case 3: b.append(rng() % 300, static_cast<char>(rng())); break;
        // Offset 18 or 22, the width or the height, gets a value from -50 to 349. The subtraction
        // wraps in unsigned arithmetic, which stores the negative ones in two's complement.
        default: testing::PutLe(b, 18 + 4 * (rng() % 2), static_cast<std::uint32_t>(rng() % 400) - 50, 4); break;
      }
      // Further edits need the whole header: an empty string would make the remainder above divide
      // by zero.
      if (b.size() < 54) break;
    }
    (fuzz.Run(b) == 0 ? drawn : refused)++;
  }
  // Both counts must be above zero, or the edits would be testing only one kind of outcome.
  EXPECT_GT(drawn, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace korvanda
