/*
 * Checks how the numbers 1 to 39 are ranked by count and how the chart shows the counts and the
 * ranking. The ranking tests call RankByCount on tallies built here and read numbers and counts by
 * place, from 1 for the most frequent to 39 for the least. The chart tests fill a rig's tally, run
 * the chart and compare text at fixed rows and columns; Chart gives true while it waits for a key
 * and false once it has returned.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/reports/report_rig.h"

namespace korvanda {
namespace {

using testing::kYellowOnBrown;
using testing::ReportRig;

data::NumberTally Filled(int count) {
  data::NumberTally t{};
  for (int n = 1; n <= 39; ++n) t[n] = static_cast<std::int16_t>(count);
  return t;
}

std::vector<int> Places(const reports::Ranking& r, std::initializer_list<int> places) {
  std::vector<int> out;
  for (int p : places) out.push_back(r.numbers[p]);
  return out;
}

TEST(RankByCount, TiesFollowTheShellSortsOwnOrder) {
  struct Case {
    const char* name;
    data::NumberTally tally;
    std::vector<int> most;   // places 1-5
    std::vector<int> least;  // places 39 down to 35
  };
  data::NumberTally two_and_thirty = Filled(1);
  two_and_thirty[2] = 5;
  two_and_thirty[30] = 5;
  data::NumberTally mixed = Filled(3);
  mixed[5] = 0;
  mixed[9] = 0;
  mixed[12] = 7;
  data::NumberTally three_nonzero{};
  three_nonzero[7] = 2;
  three_nonzero[20] = 9;
  three_nonzero[33] = 2;
  // A place whose count is 0 holds number 0, so 5 and 9 of the mixed tally do not appear at the
  // end of the ranking. Ties do not keep number order: 2 and 30 both have 5, yet 30 comes first.
  // The expected lists pin that order down.
  const std::vector<Case> cases = {
      {"all zero", Filled(0), {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
      {"all equal", Filled(4), {1, 2, 3, 4, 5}, {39, 38, 37, 36, 35}},
      {"2 and 30 ahead", two_and_thirty, {30, 2, 1, 4, 5}, {39, 38, 37, 36, 35}},
      {"zeros and one high", mixed, {12, 2, 1, 4, 24}, {0, 0, 38, 36, 39}},
      {"three non-zero", three_nonzero, {20, 7, 33, 0, 0}, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    reports::Ranking r;
    r.counts.fill(99);  // nothing carries over from an earlier ranking
    reports::RankByCount(c.tally, r);
    EXPECT_EQ(Places(r, {1, 2, 3, 4, 5}), c.most) << c.name;
    EXPECT_EQ(Places(r, {39, 38, 37, 36, 35}), c.least) << c.name;
    for (int p = 1; p < 39; ++p) EXPECT_GE(r.counts[p], r.counts[p + 1]) << c.name << " place " << p;
    for (int p = 1; p <= 39; ++p) {
      // Number 0 marks a place without a number, so there is no tally entry to compare its count
      // with.
      if (r.numbers[p] != 0) {
        EXPECT_EQ(r.counts[p], c.tally[r.numbers[p]]) << c.name;
      }
    }
  }
}

TEST(RankByCount, KeepsEveryNumberOnce) {
  data::NumberTally t{};
  // Adding 1 keeps each count above 0, since a zero count would turn its number into 0. The
  // remainders give each count from 1 to 13 to three numbers, so the sort has to deal with ties
  // throughout.
  for (int n = 1; n <= 39; ++n) t[n] = static_cast<std::int16_t>((n * 7919) % 13 + 1);
  reports::Ranking r;
  reports::RankByCount(t, r);
  std::array<int, 40> seen{};
  for (int p = 1; p <= 39; ++p) ++seen[r.numbers[p]];
  for (int n = 1; n <= 39; ++n) EXPECT_EQ(seen[n], 1) << n;
}

TEST(FrequencyChart, CountTableInFourColumns) {
  ReportRig rig;
  rig.TallyScreen();
  for (int n = 1; n <= 39; ++n) rig.tally[n] = static_cast<std::int16_t>(n * 10);
  rig.tally[17] = 0;
  ASSERT_TRUE(rig.Chart({}));
  EXPECT_EQ(rig.h.Text(4, 10, 9), " 1 =   10");
  EXPECT_EQ(rig.h.Text(13, 10, 9), "10 =  100");
  EXPECT_EQ(rig.h.Text(4, 26, 9), "11 =  110");
  // Each column holds ten numbers from row 4 down, so 17, the seventh of the second column, stands
  // in row 10. A count of 0 is still printed.
  EXPECT_EQ(rig.h.Text(10, 26, 9), "17 =    0");
  EXPECT_EQ(rig.h.Text(13, 42, 9), "30 =  300");
  EXPECT_EQ(rig.h.Text(4, 58, 9), "31 =  310");
  EXPECT_EQ(rig.h.Text(12, 58, 9), "39 =  390");
  EXPECT_EQ(rig.h.Text(13, 51, 30), std::string(30, ' '));  // row 13 of the last column stays empty
  EXPECT_EQ(rig.h.Text(3, 1, 80), std::string(80, ' '));
  // The title stays; the chart never changes colour.
  EXPECT_EQ(rig.h.Text(2, 30, 19), "ALL WINNING NUMBERS");
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) ASSERT_EQ(rig.h.At(row, col).attr, kYellowOnBrown) << row << "," << col;
  }
}

TEST(FrequencyChart, RankedRowsAndTheKey) {
  ReportRig rig;
  rig.TallyScreen();
  rig.tally = Filled(3);
  rig.tally[5] = 0;
  rig.tally[9] = 0;
  rig.tally[12] = 7;
  ASSERT_TRUE(rig.Chart({}));
  EXPECT_EQ(rig.h.Text(16, 15, 45), "THE FIVE NUMBERS THAT CAME UP MOST OFTEN ARE:");
  // A number is printed with a blank on each side, while the places left by the zero counts of 5
  // and 9 show a bare 0.
  EXPECT_EQ(rig.h.Text(17, 1, 60),
            testing::Laid({{15, " 12 "}, {25, " 2 "}, {35, " 1 "}, {45, " 4 "}, {55, " 24 "}}, 60));
  EXPECT_EQ(rig.h.Text(19, 15, 46), "THE FIVE NUMBERS THAT CAME UP LEAST OFTEN ARE:");
  EXPECT_EQ(rig.h.Text(20, 1, 60), testing::Laid({{15, "0"}, {25, "0"}, {35, " 38 "}, {45, " 36 "}, {55, " 39 "}}, 60));
  EXPECT_EQ(rig.h.Text(22, 20, 36), "PRESS ANY KEY TO RETURN TO MAIN MENU");
  EXPECT_EQ(rig.h.presenter.waits(), 1);
  // Any key returns.
  ASSERT_FALSE(rig.Chart({"x"}));
}

TEST(FrequencyChart, ClearsTheFirstTwentyColumnsOfRowOne) {
  ReportRig rig;
  rig.TallyScreen();
  rig.pc().console.Locate(1, 1);
  rig.pc().console.Print(std::string(30, '#'));
  ASSERT_TRUE(rig.Chart({}));
  // Thirty marks make the limit visible: the first 20 are cleared and the last 10 stay.
  EXPECT_EQ(rig.h.Text(1, 1, 30), std::string(20, ' ') + std::string(10, '#'));
}

TEST(FrequencyChart, EveryCountTakesTheWidthOfTheWidestAndTheGroupsKeepTheirColumns) {
  struct Case {
    std::initializer_list<std::pair<int, int>> counts;  // number, count; the rest 7
    std::string_view one, eleven, thirty_one;           // from columns 10, 26 and 58
  };
  // After the equals sign come a blank and a field at least four wide, which grows with the widest
  // count, minus sign included. 12345 and -1234 both need five columns and -32768 needs six, and a
  // 7 elsewhere is padded to the same width.
  const Case cases[] = {
      {{{1, 9999}}, " 1 = 9999", "11 =    7", "31 =    7"},
      {{{1, 12345}}, " 1 = 12345", "11 =     7", "31 =     7"},
      {{{1, 12345}, {31, 32767}, {11, -1234}}, " 1 = 12345", "11 = -1234", "31 = 32767"},
      {{{11, -32768}}, " 1 =      7", "11 = -32768", "31 =      7"},
  };
  for (const Case& c : cases) {
    ReportRig rig;
    rig.TallyScreen();
    for (int n = 1; n <= 39; ++n) rig.tally[n] = 7;
    for (const auto& [n, count] : c.counts) rig.tally[n] = static_cast<std::int16_t>(count);
    ASSERT_TRUE(rig.Chart({}));
    EXPECT_EQ(rig.h.Text(4, 10, static_cast<int>(c.one.size())), c.one);
    EXPECT_EQ(rig.h.Text(4, 26, static_cast<int>(c.eleven.size())), c.eleven);
    EXPECT_EQ(rig.h.Text(4, 58, static_cast<int>(c.thirty_one.size())), c.thirty_one);
    // The last group still starts at column 58 when the counts are wider, so the groups do not
    // push each other aside.
    EXPECT_EQ(rig.h.Text(12, 58, 2), "39");
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(rig.h.Row(row).find('%'), std::string::npos) << row;
  }
}

}  // namespace
}  // namespace korvanda
