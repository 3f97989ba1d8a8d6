/*
 * Checks the graph that spreads the numbers 1 to 39 across the screen by how often each came up,
 * and the arithmetic behind it. Step, match and column rules are tested as plain functions; the
 * screen tests fill a rig's tally, feed it keys and read back cells and attributes. Graph gives
 * true while the program still waits for a key and false once the graph has returned, so the
 * length of a key list decides which screen a test sees. Tallies that the step rule cannot place
 * are compared with a second placement written here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/reports/report_rig.h"

namespace korvanda {
namespace {

using testing::kYellowOnBlue;
using testing::kYellowOnBrown;
using testing::kYellowOnCyan;
using testing::Laid;
using testing::ReportRig;

const std::string kBlank(80, ' ');

// An exact half goes to the even neighbour: 80 / 32 = 2.5 gives 2 and 80 / 160 = 0.5 gives 0.
// Range 159 still gives 1 (0.503), so 160 is the first range whose step leaves no distance between
// counts.
TEST(BellCurve, StepIsEightyOverTheRangeRoundedHalfToEven) {
  const std::pair<int, int> cases[] = {{2, 40}, {3, 27}, {5, 16}, {7, 11},  {23, 3},  {27, 3},  {32, 2},  {53, 2},
                                       {64, 1}, {80, 1}, {96, 1}, {159, 1}, {160, 0}, {161, 0}, {1000, 0}};
  for (const auto& [range, step] : cases) EXPECT_EQ(reports::StepForRange(range), step) << range;
}

TEST(CountMatches, ComparesNumbersAsTexts) {
  struct Case {
    std::string pick, drawing;
    int matches;
  };
  // Pieces are compared as text, so "05" does not match "5" and the third case scores 4, not 5. A
  // run of digits in the pick is cut into twos: "123 4 5 6" becomes 12, 3, 4, 5 and 6 and matches
  // all five.
  const Case cases[] = {
      {"1 2 3 4 5  ", " 1 2 3 4 5", 5},
      {"1-2-3-4-5", " 5 4 3 2 1", 5},
      {"05 12 19 25 33  ", " 5 12 19 25 33", 4},
      {"3 12 19 27 35  ", " 5 12 19 25 33", 2},
      {"6 7 8 9 10  ", " 1 2 3 4 5", 0},
      {"1 1 1 1 1", " 1 2 3 4 5", 5},       // each pick number counts on its own
      {"6 7 8 9 10  ", " 1 2 3 4 5 6", 0},  // a sixth drawn number has no place
      {"1 2 3 4 5  ", " 1 2", 2},           // a short line
      {"1 2", " 1 2", 2},                   // no number, nothing shared
      {"", "", 0},
      {"12 x3", " 12-x3", 2},
      {"123 4 5 6", " 12 3 4 5 6", 5},
      {"1,2,3,4,5", " 1 2 3 4 5", 5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(reports::CountMatches(c.pick, c.drawing), c.matches) << c.pick << "|" << c.drawing;
}

// Here "05" counts as 5, where CountMatches tells the two apart. A number must fill its whole
// piece: neither the 1 of 12 nor the 3 of "x3" is found.
TEST(BellCurve, PickNumbersCompareByValue) {
  EXPECT_TRUE(reports::PickHasNumber("3 12 19 27 35  ", 3));
  EXPECT_TRUE(reports::PickHasNumber("3 12 19 27 35  ", 35));
  EXPECT_FALSE(reports::PickHasNumber("3 12 19 27 35  ", 1));
  EXPECT_FALSE(reports::PickHasNumber("3 12 19 27 35  ", 13));
  EXPECT_TRUE(reports::PickHasNumber("05 1 2 3 4  ", 5));
  EXPECT_TRUE(reports::PickHasNumber(" 5-12,19", 19));
  EXPECT_FALSE(reports::PickHasNumber(" x3 4", 3));
}

struct GraphRig : ReportRig {
  GraphRig() {
    drawings = {"01/07/98 5 12 19 25 33", "01/03/98 1 2 3 4 5", "12/31/97 3 12 19 27 35"};
    TallyScreen();
  }
  // Number n alone at its column 2n: counts equal to the numbers.
  void Spread() {
    // The range is 39 - 1 + 1 = 39 and 80 / 39 = 2.05 gives step 2. Neighbours are then only two
    // columns apart, the width of one field, so a number need not stand in the bottom row and
    // tests look its row up with RowOf.
    for (int n = 1; n <= 39; ++n) tally[n] = static_cast<std::int16_t>(n);
  }
  // The row where n stands at column col, 0 when it is not there.
  int RowOf(int n, int col) const {
    // The field is two columns wide with a leading blank below 10, so 3 is looked up as " 3" and
    // the end of 13 cannot match.
    const std::string field = reports::RightAligned(n, 2);
    for (int row = 22; row >= 8; --row) {
      if (h.Text(row, col, 2) == field) return row;
    }
    return 0;
  }
};

TEST(BellCurveGraph, HeaderForATypedPickThatNeverWon) {
  GraphRig rig;
  rig.Spread();
  ASSERT_TRUE(rig.Graph({"3-12-19-27-36", "Enter"}));
  EXPECT_EQ(rig.h.Text(2, 30, 19), "ALL WINNING NUMBERS");
  EXPECT_EQ(rig.h.Row(3), Laid({{22, "************** GRAPH ***************"}}));
  EXPECT_EQ(rig.h.Row(5), Laid({{1, "     Test Number is 3 12 19 27 36   My test number."}}));
  // The label fills columns 1 to 20. The pick follows with its two trailing blanks, 13 + 2 = 15
  // characters, which is why the highlight covers columns 21 to 35.
  for (int col = 1; col <= 20; ++col) EXPECT_EQ(rig.h.At(5, col).attr, kYellowOnBrown);
  for (int col = 21; col <= 35; ++col) EXPECT_EQ(rig.h.At(5, col).attr, kYellowOnCyan);
  for (int col = 36; col <= 80; ++col) EXPECT_EQ(rig.h.At(5, col).attr, kYellowOnBrown);
  for (int row : {6, 7, 10, 11, 12}) EXPECT_EQ(rig.h.Row(row), kBlank) << row;
  EXPECT_EQ(rig.loads, 1);
}

TEST(BellCurveGraph, ATypedPickThatWonNamesTheNewestDrawingItMatches) {
  GraphRig rig;
  // This older drawing holds the same numbers in reverse, so it matches the pick too. The expected
  // date shows that the match nearest the start of the list is the one named.
  rig.drawings.push_back("06/01/97 33 25 19 12 5");
  rig.Spread();
  ASSERT_TRUE(rig.Graph({"5-12-19-25-33", "Enter"}));
  EXPECT_EQ(rig.h.Row(5), Laid({{1, "     Test Number is 5 12 19 25 33   won Velor Drova on 01/07/98"}}));
  GraphRig zeros;
  zeros.Spread();
  // With a leading zero the pick no longer equals the drawn 5 as text, so it is reported as the
  // user's own.
  ASSERT_TRUE(zeros.Graph({"05-12-19-25-33", "Enter"}));
  EXPECT_EQ(zeros.h.Text(5, 36, 17), "  My test number.");
}

TEST(BellCurveGraph, EachNumberAtItsCountsColumnWithThePickHighlighted) {
  GraphRig rig;
  rig.Spread();
  ASSERT_TRUE(rig.Graph({"3-12-19-27-35", "Enter"}));
  // Range 39 gives step 2 and the offset stays 0: n stands at column 2n.
  for (int n = 1; n <= 39; ++n) {
    const int row = rig.RowOf(n, 2 * n);
    // A row of 0 has to stop the test, since the attribute checks below would read outside the
    // screen.
    ASSERT_NE(row, 0) << n;
    const bool picked = n == 3 || n == 12 || n == 19 || n == 27 || n == 35;
    for (int col : {2 * n, 2 * n + 1}) {
      EXPECT_EQ(rig.h.At(row, col).attr, picked ? kYellowOnCyan : kYellowOnBrown) << n;
    }
  }
  EXPECT_EQ(rig.h.Text(23, 1, 80), Laid({{1, "LEAST OFTEN"}, {70, "MOST OFTEN"}}));
  for (int col = 1; col <= 11; ++col) EXPECT_EQ(rig.h.At(23, col).attr, kYellowOnBlue);
  for (int col = 70; col <= 79; ++col) EXPECT_EQ(rig.h.At(23, col).attr, kYellowOnBlue);
  EXPECT_EQ(rig.h.At(23, 12).attr, kYellowOnBrown);
  EXPECT_EQ(rig.h.Row(24), Laid({{25, "PRESS ANY KEY TO CONTINUE"}}));
  EXPECT_EQ(rig.h.Text(1, 1, 20), std::string(20, ' '));
}

TEST(BellCurveGraph, RangeTwoPutsEveryNumberOnColumnFortyAndTheOverflowWraps) {
  GraphRig rig;
  // Odd numbers count 1 and even numbers 0, so the range is 2 and the step is 80 / 2 = 40.
  for (int n = 1; n <= 39; ++n) rig.tally[n] = static_cast<std::int16_t>(n % 2);
  ASSERT_TRUE(rig.Graph({"Enter"}));
  // 39 down to 25 fill rows 22 to 8 of column 40; the rest wrap to row 22,
  // column 43, each over the one before.
  for (int n = 39; n >= 25; --n) EXPECT_EQ(rig.h.Text(22 - (39 - n), 40, 2), std::to_string(n)) << n;
  // Fifteen rows hold 39 to 25, which leaves 24 numbers for one field at column 40 + 3. The last
  // one written is 1, and the blank row 21 shows that they overwrite each other instead of
  // starting a second stack.
  EXPECT_EQ(rig.h.Text(22, 43, 2), " 1");
  EXPECT_EQ(rig.h.Text(21, 43, 2), "  ");
  // The pick is the newest drawing: 5, 12, 19, 25 and 33; 25 and 33 stand in the stack.
  EXPECT_EQ(rig.h.At(22 - (39 - 33), 40).attr, kYellowOnCyan);
  EXPECT_EQ(rig.h.At(22 - (39 - 34), 40).attr, kYellowOnBrown);
  EXPECT_EQ(rig.h.Row(5), Laid({{1, "     Test Number is  5 12 19 25 33 won Velor Drova on 01/07/98"}}));
}

TEST(BellCurveGraph, AWrapThatWouldLeaveTheScreenGoesLeft) {
  // Range 27 gives step 3; 39 down to 24 stack at column 78, the sixteenth wraps.
  auto setup = [](GraphRig& rig) {
    for (int n = 2; n <= 23; ++n) rig.tally[n] = 13;
    for (int n = 24; n <= 39; ++n) rig.tally[n] = 26;
    rig.tally[1] = 0;
  };
  GraphRig rig;
  setup(rig);
  ASSERT_TRUE(rig.Graph({"1-2-3-4-5", "Enter"}));
  for (int n = 39; n >= 25; --n) EXPECT_EQ(rig.h.Text(22 - (39 - n), 78, 2), std::to_string(n)) << n;
  // Column 78 + 3 = 81 is past the screen, so 24 goes to 78 - 3 = 75. The six cells are 24, a
  // blank, 39 and the blank in column 80.
  EXPECT_EQ(rig.h.Text(22, 75, 6), "24 39 ");
  EXPECT_EQ(rig.h.Row(23), Laid({{1, "LEAST OFTEN"}, {70, "MOST OFTEN"}}));
  EXPECT_EQ(rig.h.Text(22, 3, 2), " 1");  // count 0 slides the offset back down
  EXPECT_EQ(rig.h.At(22, 3).attr, kYellowOnCyan);
  EXPECT_EQ(rig.h.Text(22, 39, 2), "23");

  // The between-cycles screen leaves nothing of the graph; rows 2 and 3 keep their titles.
  GraphRig next;
  setup(next);
  ASSERT_TRUE(next.Graph({"1-2-3-4-5", "Enter", "x"}));
  for (int row = 5; row <= 25; ++row) {
    EXPECT_EQ(next.h.Row(row),
              row == 10 ? Laid({{1, "Press any key to continue or Esc to return to Main Menu. "}}) : kBlank)
        << row;
  }
  EXPECT_EQ(next.h.Row(2), Laid({{30, "ALL WINNING NUMBERS"}}));
  EXPECT_EQ(next.h.Row(3), Laid({{22, "************** GRAPH ***************"}}));
}

TEST(BellCurveGraph, AWrapToTheLastColumnIsClearedWithTheGraph) {
  // Range 20 gives step 4: 39 down to 25 stack at column 76, 24 wraps to 79
  // and its field reaches column 80; 1 (the highest count) lands there last.
  auto setup = [](GraphRig& rig) {
    for (int n = 3; n <= 23; ++n) rig.tally[n] = 9;
    for (int n = 24; n <= 39; ++n) rig.tally[n] = 18;
    rig.tally[2] = 0;
    rig.tally[1] = 19;
  };
  GraphRig rig;
  setup(rig);
  ASSERT_TRUE(rig.Graph({"Enter"}));
  EXPECT_EQ(rig.h.Text(8, 76, 2), "25");
  // 39 fills columns 76 and 77, and the field of 1 fills 79 and 80 in place of 24, with its digit
  // in the very last column.
  EXPECT_EQ(rig.h.Text(22, 76, 5), "39  1");
  GraphRig next;
  setup(next);
  ASSERT_TRUE(next.Graph({"Enter", "x"}));
  // These rows are the two ends of the stack. Comparing them whole includes column 80, which a
  // clear that stopped one column short would leave behind.
  for (int row : {8, 22}) EXPECT_EQ(next.h.Row(row), kBlank) << row;
}

// Equal counts leave no spread to draw, so a message takes the graph's place. One key after it
// returns, without the prompt between cycles.
TEST(BellCurveGraph, AllCountsEqualIsTooLittleData) {
  GraphRig rig;
  for (int n = 1; n <= 39; ++n) rig.tally[n] = 7;
  ASSERT_TRUE(rig.Graph({"Enter"}));
  EXPECT_EQ(rig.h.Row(15), Laid({{4, "There isn't enough data. Press any key to return to main menu."}}));
  EXPECT_EQ(rig.h.Text(5, 1, 20), "     Test Number is ");
  EXPECT_FALSE(rig.pc().display.cursor().visible);
  for (int row = 16; row <= 24; ++row) EXPECT_EQ(rig.h.Row(row), kBlank) << row;
  GraphRig keyed;
  for (int n = 1; n <= 39; ++n) keyed.tally[n] = 7;
  EXPECT_FALSE(keyed.Graph({"Enter", "x"}));
}

// Tallies whose step placement leaves numbers out, and one where it works.
data::NumberTally StepZeroTally() {  // range 201: step 0
  data::NumberTally t{};
  for (int n = 1; n <= 39; ++n) t[n] = 100;
  t[1] = 0;
  t[2] = 200;
  return t;
}
// Counts run from 2 to 99. With step 1 the count itself is the column, so 76 fits while 99 lies
// beyond column 80: a step above 0 is not enough to place every number.
data::NumberTally StepOneOverflowTally() {  // range 98: step 1, and 39 cannot slide in
  data::NumberTally t{};
  for (int n = 1; n <= 38; ++n) t[n] = static_cast<std::int16_t>(2 * n);
  t[39] = 99;
  return t;
}
data::NumberTally LongHistoryTally() {  // counts as 10,723 drawings give them
  data::NumberTally t{};
  for (int n = 1; n <= 39; ++n) t[n] = static_cast<std::int16_t>(1300 + (n * 37) % 101 + (n % 3) * 20);
  return t;
}
// 31 is the lowest with 0 and 39 the highest with 1100 + 700 = 1800. The thirty numbers at 500
// need two columns, as one has only fifteen rows.
data::NumberTally CrowdedTally() {  // 30 numbers on one count: stacks must move aside
  data::NumberTally t{};
  for (int n = 1; n <= 39; ++n) t[n] = n <= 30 ? 500 : static_cast<std::int16_t>(1100 + 100 * (n - 32));
  t[31] = 0;
  return t;
}

TEST(BellCurve, ThePlacementChoosesTheStepOnlyWhenItPlacesEveryNumber) {
  struct Case {
    const char* name;
    data::NumberTally tally;
    bool proportional;
    std::initializer_list<std::pair<int, int>> columns;  // number, column before stacking
  };
  data::NumberTally spread{};
  for (int n = 1; n <= 39; ++n) spread[n] = static_cast<std::int16_t>(n);
  const Case cases[] = {
      {"fits", spread, false, {{1, 2}, {20, 40}, {39, 78}}},
      // 2 + (count - lowest) x 76 / (highest - lowest), halves to even.
      {"step 0", StepZeroTally(), true, {{1, 2}, {2, 78}, {3, 40}, {39, 40}}},
      // 76 x 2 / 97 = 1.57 and 76 x 36 / 97 = 28.2; 76 x 97 / 97 = 76.
      {"step 1 overflowing", StepOneOverflowTally(), true, {{1, 2}, {2, 4}, {19, 30}, {39, 78}}},
  };
  for (const Case& c : cases) {
    int lowest = 32767, highest = -32768;
    for (int n = 1; n <= 39; ++n) {
      lowest = std::min<int>(lowest, c.tally[n]);
      highest = std::max<int>(highest, c.tally[n]);
    }
    const reports::ColumnPlan plan = reports::PlanColumns(c.tally, lowest, highest);
    EXPECT_EQ(plan.proportional, c.proportional) << c.name;
    for (const auto& [n, col] : c.columns)
      EXPECT_EQ(plan.column[static_cast<std::size_t>(n)], col) << c.name << " " << n;
  }
  // Spread 152: count c lands at 2 + c / 2, an exact half to the even neighbour.
  data::NumberTally halves{};
  // The factor is 76 / 152 = 0.5. Counts 1 and 3 give 0.5 and 1.5, rounded to 0 and 2, hence
  // columns 2 and 4; count 5 gives 2.5, also 2, and shares column 4. Rounding halves up would put
  // counts 1 and 5 at columns 3 and 5.
  for (int n = 1; n <= 39; ++n) halves[n] = 100;
  halves[1] = 0, halves[2] = 1, halves[3] = 3, halves[4] = 5, halves[5] = 151, halves[6] = 152;
  const reports::ColumnPlan plan = reports::PlanColumns(halves, 0, 152);
  ASSERT_TRUE(plan.proportional);
  for (const auto& [n, col] : {std::pair{1, 2}, {2, 2}, {3, 4}, {4, 4}, {5, 78}, {6, 78}, {7, 52}}) {
    EXPECT_EQ(plan.column[static_cast<std::size_t>(n)], col) << n;
  }
}

// The proportional rule written again over a grid of its own: for each
// number, 39 down to 1, its row and column.
std::map<int, std::pair<int, int>> ReferencePlacement(const data::NumberTally& t) {
  int lowest = t[1], highest = t[1];
  for (int n = 1; n <= 39; ++n) lowest = std::min<int>(lowest, t[n]), highest = std::max<int>(highest, t[n]);
  // The string index equals the screen column and index 0 stays unused. Row 0 exists because climb
  // returns it when a column is full to the top.
  std::vector<std::string> grid(26, std::string(82, ' '));
  // Finds the lowest row where the two digits and one cell on each side are blank, so fields in
  // close columns climb over each other instead of touching. A result below 8 means that the graph
  // has no free row in this column.
  auto climb = [&](int col) {
    int row = 22;
    while (row >= 1 && grid[row].substr(static_cast<std::size_t>(col - 1), 4) != "    ") --row;
    return row;
  };
  std::map<int, std::pair<int, int>> at;
  for (int n = 39; n >= 1; --n) {
    // The tally must hold at least two different counts, or this divides by zero.
    const double exact = 76.0 * (t[n] - lowest) / (highest - lowest);
    const int col = 2 + static_cast<int>(std::nearbyint(exact));  // the default rounding is half to even
    int row = climb(col), place = col;
    // Looks 3, 6, 9 and more columns away, right before left, and stops at the first column with a
    // free row. From column 78 the right side is out of bounds, so 75 is tried first.
    for (int k = 3; row < 8 && k <= 76; k += 3) {
      for (int candidate : {col + k, col - k}) {
        if (row >= 8 || candidate < 2 || candidate > 78) continue;
        row = climb(candidate);
        place = candidate;
      }
    }
    const std::string field = (n < 10 ? " " : "") + std::to_string(n);
    grid[static_cast<std::size_t>(row)].replace(static_cast<std::size_t>(place), 2, field);
    at[n] = {row, place};
  }
  return at;
}

TEST(BellCurveGraph, ABigSubsetDrawsEveryNumberOnTheProportionalAxisWithoutAWait) {
  for (const auto& tally : {StepZeroTally(), StepOneOverflowTally(), LongHistoryTally(), CrowdedTally()}) {
    GraphRig rig;
    rig.tally = tally;
    // One key for the pick; the next wait is the labels' own.
    ASSERT_TRUE(rig.Graph({"3-12-19-27-35", "Enter"}));
    EXPECT_EQ(rig.h.Row(24), Laid({{25, "PRESS ANY KEY TO CONTINUE"}}));
    EXPECT_EQ(rig.h.Row(23), Laid({{1, "LEAST OFTEN"}, {70, "MOST OFTEN"}}));
    std::string drawn;
    for (const auto& [n, where] : ReferencePlacement(tally)) {
      const auto [row, col] = where;
      // A row below 8 would mean that the reference found no place itself, and the comparison
      // would prove nothing.
      ASSERT_GE(row, 8) << n;
      EXPECT_EQ(rig.h.Text(row, col, 2), reports::RightAligned(n, 2)) << n;
      const bool picked = n == 3 || n == 12 || n == 19 || n == 27 || n == 35;
      EXPECT_EQ(rig.h.At(row, col + 1).attr, picked ? kYellowOnCyan : kYellowOnBrown) << n;
      drawn += rig.h.Text(row, col, 2);
    }
    // Nothing else stands in the graph's rows.
    std::string digits;
    for (int row = 8; row <= 22; ++row) {
      for (char ch : rig.h.Row(row)) {
        if (ch != ' ') digits.push_back(ch);
      }
    }
    std::erase(drawn, ' ');
    std::sort(drawn.begin(), drawn.end());
    std::sort(digits.begin(), digits.end());
    EXPECT_EQ(digits, drawn);
  }
}

TEST(BellCurveGraph, ACrowdedCountMovesItsStackAsideThreeColumnsAtATime) {
  GraphRig rig;
  rig.tally = CrowdedTally();
  ASSERT_TRUE(rig.Graph({"Enter"}));
  // Count 500 of 0 to 1800: column 2 + 21.1 = 23. 30 down to 16 fill it, 15
  // down to 1 go three to the right, rows 22 to 8.
  for (int n = 30; n >= 16; --n) EXPECT_EQ(rig.h.Text(22 - (30 - n), 23, 2), reports::RightAligned(n, 2)) << n;
  for (int n = 15; n >= 1; --n) EXPECT_EQ(rig.h.Text(22 - (15 - n), 26, 2), reports::RightAligned(n, 2)) << n;
  EXPECT_EQ(rig.h.Text(22, 2, 2), "31");
  EXPECT_EQ(rig.h.Text(22, 78, 2), "39");
}

TEST(BellCurveGraph, EnterStepsThroughTheWinningListAndEndsAfterTheOldest) {
  // Each call builds a new rig and replays its keys from the start, so a longer list shows a later
  // moment of the same run.
  auto after = [](std::initializer_list<std::string_view> keys, bool* waiting) {
    auto rig = std::make_unique<GraphRig>();
    rig->Spread();
    *waiting = rig->Graph(keys);
    return rig;
  };
  bool waiting = false;
  auto rig = after({"Enter", "x"}, &waiting);
  ASSERT_TRUE(waiting);
  EXPECT_EQ(rig->h.Row(10), Laid({{1, "Press any key to continue or Esc to return to Main Menu. "}}));
  // A cycle takes a pick, a key to leave the graph and a key at the prompt, so the second Enter
  // belongs to the second cycle and takes the second drawing.
  rig = after({"Enter", "x", "x", "Enter"}, &waiting);
  ASSERT_TRUE(waiting);
  EXPECT_EQ(rig->h.Text(5, 20, 44), "  1 2 3 4 5 won Velor Drova on 01/03/98     ");
  // A typed pick keeps the place in the list.
  rig = after({"1-2-3-4-6", "Enter", "x", "x", "Enter"}, &waiting);
  ASSERT_TRUE(waiting);
  EXPECT_EQ(rig->h.Text(5, 20, 44), "  5 12 19 25 33 won Velor Drova on 01/07/98 ");
  rig = after({"Enter", "x", "x", "Enter", "x", "x", "Enter"}, &waiting);
  ASSERT_TRUE(waiting);
  EXPECT_EQ(rig->h.Text(5, 20, 44), "  3 12 19 27 35 won Velor Drova on 12/31/97 ");
  EXPECT_EQ(rig->loads, 1);
  // After the oldest drawing's cycle any key returns, Esc or not.
  rig = after({"Enter", "x", "x", "Enter", "x", "x", "Enter", "x", "x"}, &waiting);
  EXPECT_FALSE(waiting);
}

TEST(BellCurveGraph, EscBetweenCyclesReturns) {
  GraphRig rig;
  rig.Spread();
  ASSERT_FALSE(rig.Graph({"1-2-3-4-5", "Enter", "x", "Esc"}));
}

TEST(BellCurveGraph, EnterWithAnEmptyListReturns) {
  GraphRig rig;
  rig.drawings.clear();
  rig.Spread();
  ASSERT_FALSE(rig.Graph({"Enter"}));
  GraphRig typed;
  typed.drawings.clear();
  typed.Spread();
  // A typed pick still gets its graph, but the key at the prompt returns although it is not Esc,
  // as it does after the oldest drawing.
  ASSERT_FALSE(typed.Graph({"1-2-3-4-5", "Enter", "x", "x"}));
}

TEST(BellCurveGraph, OddListEntriesNeverReadOutsideTheirPlace) {
  GraphRig rig;
  rig.drawings = {"01/07/98 1 2 3 4 5 6 7", "01/03/98 x3", "01/01/98", "12/3", "12/31/97 7 8"};
  rig.Spread();
  // Thirteen keys lead to the fifth entry, so each of the four odd ones before it has served as
  // the pick on the way.
  ASSERT_TRUE(rig.Graph({"Enter", "x", "x", "Enter", "x", "x", "Enter", "x", "x", "Enter", "x", "x", "Enter"}));
  EXPECT_EQ(rig.h.Text(5, 21, 5), " 7 8 ");
  GraphRig typed;
  typed.drawings = rig.drawings;
  typed.Spread();
  ASSERT_TRUE(typed.Graph({"1-2-3-4-5", "Enter"}));
  // The first entry wins on its first five numbers; the extra 6 and 7 do not matter. The pick
  // takes 9 + 2 columns, 21 to 31, so the text starts at 32.
  EXPECT_EQ(typed.h.Text(5, 32, 28), " won Velor Drova on 01/07/98");
}

}  // namespace
}  // namespace korvanda
