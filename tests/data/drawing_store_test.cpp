#include "data/drawing_store.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/support/harness.h"

namespace korvanda {
namespace {

// Three drawings: one on a set-B day of machine 1, one on a set-G day of
// machine 2, one on a day the pre-test file does not have.
constexpr const char* kDrova =
    "03/03/24  1-2-3-4-5\r\n"
    "03/02/24  5-6-7-8-9\r\n"
    "03/01/24  9-10-11-12-13\r\n";
constexpr const char* kPreDrova =
    "SUNDAY, MARCH 3, 2024\r\nDRAWING MACHINE 1\r\nBALL SET: B\r\nFIRST PRE-TEST: 20-21-22-23-24\r\n\r\n"
    "SATURDAY, MARCH 2, 2024\r\nDRAWING MACHINE 2\r\nBALL SET: G\r\nFIRST PRE-TEST: 30-31-32-33-34\r\n";

TEST(DrawingStore, AllWinningSubsetsCountEveryDrawingAndTheOthersTheirDays) {
  testing::Harness h;
  h.dir.Write("Drova.TXT", kDrova);
  h.dir.Write("PreDrova.TXT", kPreDrova);
  data::DrawingStore store(h.pc.files);
  store.ConvertAtStart();
  // What each code must give, number -> count, as the days above say.
  const struct {
    int code;
    std::map<int, int> counts;
  } cases[] = {
      {1, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 1}, {7, 1}, {8, 1}, {9, 2}, {10, 1}, {11, 1}, {12, 1}, {13, 1}}},
      {4, {{1, 1}, {5, 1}, {9, 1}}},                       // first balls
      {2, {{20, 1}, {21, 1}, {22, 1}, {23, 1}, {24, 1}}},  // pre-tests under sets A-F
      {6, {{1, 1}, {5, 1}, {9, 1}, {20, 1}}},              // first balls of both
      {66, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}},      // set B's winning drawing
      {7, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}},       // machine 1's
      {20, {}},                                            // machine 2 has only a set-G day
      {101, {{5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}}},     // set G's winning drawing
      {122, {{1, 1}}},                                     // machine 1, first ball
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const data::NumberTally& tally = store.CountSubset(c.code);
    for (int n = 1; n <= 39; ++n) {
      const auto want = c.counts.find(n);
      EXPECT_EQ(tally[static_cast<std::size_t>(n)], want == c.counts.end() ? 0 : want->second) << n;
    }
  }
  // Code 3 is codes 1 and 2 together.
  const data::NumberTally one = store.CountSubset(1), two = store.CountSubset(2);
  const data::NumberTally& three = store.CountSubset(3);
  for (std::size_t n = 1; n <= 39; ++n) EXPECT_EQ(three[n], one[n] + two[n]) << n;
}

}  // namespace
}  // namespace korvanda
