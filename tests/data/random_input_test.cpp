#include <gtest/gtest.h>

#include "tests/data/random_inputs.h"

namespace korvanda {
namespace {

TEST(RandomInputs, ProgramAndReferenceAgreeOnTheCorpusAndOnRandomFiles) {
  for (std::uint64_t seed : {1u, 2u}) {
    const testing::RandomRun r = testing::RunRandomInputs(KORVANDA_CORPUS, seed, 1000, 0);
    EXPECT_EQ(r.failure, "") << "seed " << seed;
    EXPECT_GE(r.runs, 1000);
  }
}

// Empty lines of each line end: after a day, between a date item and its
// year item (where the empty item is the year), first and last in the file.
TEST(RandomInputs, ProgramAndReferenceAgreeOnEmptyLines) {
  const std::string winums = "01/07/98 5 12 19 25 33 \r\n01/08/98 6 7 8 9 10 \r\n";
  const std::string day = "DRAWING MACHINE 2\r\nBALL SET: C\r\nFIRST PRE-TEST: 01-02-03-04-05\r\n";
  for (const std::string end : {"\r\n", "\n", "\r", "   \r\n"}) {
    for (const std::string& text : {
             "WEDNESDAY, JANUARY 7, 1998" + end + day + end + end,
             "WEDNESDAY, JANUARY 7" + end + day + "THURSDAY, JANUARY 8, 1998\r\n" + day,
             end + "WEDNESDAY, JANUARY 7, 1998\r\n" + end + day + end + "FIRST PRE-TEST: 09-09-09-09-09" + end,
             "WEDNESDAY, JANUARY 7," + end,
         }) {
      EXPECT_EQ(testing::CheckInput(text, winums), "") << text;
    }
  }
}

}  // namespace
}  // namespace korvanda
