#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "data/drawing_list.h"
#include "data/drawings.h"
#include "data/tally.h"
#include "machine/files.h"
#include "machine/textfile.h"
#include "stats/stats.h"
#include "tests/data/shipped_files.h"

namespace korvanda::stats {
namespace {

Drawing Make(std::array<int, 5> n, int day = 0) {
  Drawing d;
  d.day = day;
  for (std::size_t k = 0; k < 5; ++k) d.numbers[k] = static_cast<std::uint8_t>(n[k]);
  return d;
}

// The figures the game's own odds give, written out by hand.
TEST(Chance, FairDrawOdds) {
  EXPECT_EQ(Drawings(), 575757);
  const double want[] = {0.4833, 0.4027, 0.1039, 0.00974, 1 / 3387.0, 1 / 575757.0};
  for (int k = 0; k <= 5; ++k) EXPECT_NEAR(MatchChance(k), want[k], want[k] * 2e-3) << k;
  double mean = 0, square = 0;
  const auto& ways = SumWays();
  for (int s = 15; s <= 185; ++s) {
    mean += s * ways[static_cast<std::size_t>(s)] / Drawings();
    square += double(s) * s * ways[static_cast<std::size_t>(s)] / Drawings();
  }
  EXPECT_NEAR(mean, 100, 1e-9);
  EXPECT_NEAR(std::sqrt(square - mean * mean), 23.8, 0.05);
  EXPECT_EQ(ways[15], 1);  // 1 2 3 4 5
  EXPECT_EQ(ways[16], 1);  // 1 2 3 4 6
  EXPECT_EQ(ways[17], 2);  // ... 7; 1 2 3 5 6
  double smallest = 0;
  for (int m = 1; m <= 39; ++m) smallest += SmallestChance(m);
  EXPECT_NEAR(smallest, 1, 1e-12);
  EXPECT_EQ(SmallestChance(36), 0);
  EXPECT_NEAR(ChiSquareTail(38, 38), 0.469484, 1e-6);
  EXPECT_NEAR(NormalTwoSided(1.959964), 0.05, 1e-6);
}

TEST(Fairness, PValuesAsTheScreensWriteThem) {
  const std::vector<std::pair<double, std::string>> cases = {
      {0.3586, "0.359"}, {0.1, "0.100"},   {0.0999, "0.099"},   {0.04997, "0.049"},
      {0.05, "0.05"},    {0.003, "0.003"}, {0.00345, "0.0034"}, {0.00009, "< 0.0001"},
  };
  for (const auto& [p, want] : cases) EXPECT_EQ(PText(p), want) << p;
  EXPECT_EQ(Verdict({40, 38, 0.003}), "unusual: p = 0.003");
  EXPECT_EQ(Verdict({40, 38, 0.36}), "consistent with a fair draw");
}

TEST(Chance, HolmStepsDownAndNeverFalls) {
  // Sorted: 0.01 x 4, 0.02 x 3 (kept at 0.06 by the later 0.03 x 2), 0.04 x 1.
  const std::vector<double> p = {0.04, 0.01, 0.03, 0.02};
  const std::vector<double> want = {0.06, 0.04, 0.06, 0.06};
  const std::vector<double> got = Holm(p);
  for (std::size_t i = 0; i < p.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << i;
  EXPECT_EQ(Holm({0.5, 0.9}), (std::vector<double>{1.0, 1.0}));
}

TEST(History, SortedRunsOfTwentyOrMore) {
  struct Case {
    std::string layout;  // a: ascending, d: drawn order
    int sorted;
  };
  const std::vector<Case> cases = {
      {std::string(19, 'a'), 0},
      {std::string(20, 'a'), 20},
      {std::string(19, 'a') + "d" + std::string(20, 'a'), 20},
      {"d" + std::string(25, 'a') + "d", 25},
  };
  for (const Case& c : cases) {
    std::vector<Drawing> d;
    for (char x : c.layout) d.push_back(x == 'a' ? Make({1, 2, 3, 4, 5}) : Make({5, 1, 2, 3, 4}));
    MarkSorted(d);
    int sorted = 0;
    for (const Drawing& x : d) sorted += x.sorted;
    EXPECT_EQ(sorted, c.sorted) << c.layout;
  }
}

TEST(History, DatesAndWindows) {
  EXPECT_EQ(DayOfShortDate("01/01/70"), 0);
  EXPECT_EQ(DayOfShortDate("06/15/23"), DayNumber(2023, 6, 15));
  EXPECT_EQ(DayOfShortDate("02/29/24"), DayNumber(2024, 2, 29));
  for (const char* bad : {"02/30/23", "13/01/23", "1/2/2023", "ab/cd/ef", ""})
    EXPECT_EQ(DayOfShortDate(bad), kNoDay) << bad;
  EXPECT_EQ(ShortDateOf(DayNumber(1999, 12, 31)), "12/31/99");

  History h;
  for (int day = 10; day >= 1; --day) h.winning.push_back(Make({1, 2, 3, 4, 5}, day));
  Window last{Window::Kind::Last, 3};
  EXPECT_EQ(WinningIn(h, Resolve(last, h)).size(), 3u);
  EXPECT_EQ(WindowText(last), "LAST 3 DRAWINGS");
  Window dates{Window::Kind::Dates, 0, 2, 5};
  EXPECT_EQ(WinningIn(h, Resolve(dates, h)).size(), 4u);
  EXPECT_EQ(WinningIn(h, Resolve(Window{}, h)).size(), 10u);
}

// 39 drawings of five numbers in a row around the circle: each number comes
// up five times, as often as a fair draw's expectation.
TEST(Fairness, EvenCountsAreFair) {
  History h;
  for (int i = 0; i < 39; ++i) {
    std::array<int, 5> n{};
    for (int k = 0; k < 5; ++k) n[static_cast<std::size_t>(k)] = (i + k) % 39 + 1;
    h.winning.push_back(Make(n));
  }
  const Fairness f = FairnessOf(CountSubset(h, data::SubsetTable()[1], DayRange{}));
  EXPECT_EQ(f.subset.drawings, 39);
  EXPECT_EQ(f.test.statistic, 0);
  EXPECT_EQ(f.test.degrees_of_freedom, 38);
  EXPECT_EQ(f.test.p_value, 1);
  EXPECT_EQ(Verdict(f.test), "consistent with a fair draw");
  EXPECT_NEAR(f.numbers[0].expected, 5, 1e-12);
  EXPECT_NEAR(f.numbers[0].high - 5, 2 * std::sqrt(39 * (5 / 39.0) * (34 / 39.0)), 1e-12);

  // Taken in drawn order, the first balls 1 to 39 once each are as even as can be.
  Fairness first = FairnessOf(CountSubset(h, data::SubsetTable()[4], DayRange{}));
  EXPECT_EQ(first.subset.drawings, 39);
  EXPECT_EQ(first.test.statistic, 0);
  // Drawings 1-35 are written ascending, a run long enough to be taken as
  // sorted: their first ball is then the smallest, and 1 to 35 once each is
  // far from the smallest number's law. The four others keep 36-39 possible.
  MarkSorted(h.winning);
  first = FairnessOf(CountSubset(h, data::SubsetTable()[4], DayRange{}));
  EXPECT_EQ(first.subset.sorted, 35);
  EXPECT_EQ(first.test.degrees_of_freedom, 38);
  EXPECT_LT(first.test.p_value, 1e-6);
  EXPECT_EQ(Verdict(first.test).rfind("unusual: p = ", 0), 0u);
}

TEST(Backtest, FixedPickCountsEachDrawingAfterTheWindow) {
  // Oldest first: 1-5, 1-2 and 6-8, 6-10; the pick 1-5 matches 5, 2 and 0.
  std::vector<Drawing> newest_first = {Make({6, 7, 8, 9, 10}), Make({1, 2, 6, 7, 8}), Make({1, 2, 3, 4, 5})};
  PickWay way;
  way.method = Method::Fixed;
  way.fixed = {1, 2, 3, 4, 5};
  way.window = 0;
  Backtest b = RunBacktest(newest_first, way);
  EXPECT_EQ(b.drawings, 3);
  EXPECT_EQ(b.matched, (std::array<long, 6>{1, 0, 1, 0, 0, 1}));
  EXPECT_NEAR(b.mean, 7.0 / 3, 1e-12);
  // With a window of 1 the oldest is only looked at; the most frequent of
  // the one before is that drawing itself.
  way.method = Method::MostFrequent;
  way.window = 1;
  b = RunBacktest(newest_first, way);
  EXPECT_EQ(b.drawings, 2);
  EXPECT_EQ(b.matched, (std::array<long, 6>{0, 0, 1, 1, 0, 0}));
}

TEST(Patterns, GapsCountAsTheOverdueScreenDoes) {
  // Newest first: 1 in drawings 0 and 3, 6 in drawing 2 only, 39 never.
  const std::vector<Drawing> d = {Make({1, 2, 3, 4, 5}), Make({2, 3, 4, 5, 7}), Make({6, 2, 3, 4, 5}),
                                  Make({1, 2, 3, 4, 5})};
  const std::vector<GapFigure> g = Gaps(d);
  EXPECT_EQ(g[0].now, 0);
  EXPECT_EQ(g[0].longest, 2);
  EXPECT_EQ(g[0].mean, 3);
  EXPECT_EQ(g[5].now, 2);
  EXPECT_NEAR(g[5].chance, (34.0 / 39) * (34.0 / 39), 1e-15);
  EXPECT_FALSE(g[38].seen);
  EXPECT_EQ(g[38].now, 4);
  const Combo c = ComboOf(d, {2, 3});
  EXPECT_EQ(c.count, 4);
  EXPECT_NEAR(Pairs(d).expected, 4 * 20.0 / 1482, 1e-12);
  EXPECT_NEAR(Triples(d).expected, 4 * 60.0 / 54834, 1e-12);
}

// The drawings listed one by one add up to the count table the load fills.
TEST(History, ListedDrawingsAddUpToTheCountTable) {
  const machine::FileSystem files(testing::ShippedFiles());
  const std::string winums = data::ConvertWinningText(machine::ReadText(files, "Drova.TXT"));
  std::string pretest = machine::ReadText(files, "PreDrova.TXT");
  data::ToCapitals(pretest);
  data::DrawingCountTable table;
  data::CountPretestText(
      pretest, [&] { return winums; }, table);
  data::DrawingCountTable listed;
  data::ListPretestDrawings(pretest, data::WinningItemsOf(winums), [&](const data::ListedDrawing& d) {
    listed.AddDrawing(d.machine, d.set, d.kind, d.numbers.numbers.data(), d.numbers.count);
  });
  EXPECT_TRUE(listed == table);
}

}  // namespace
}  // namespace korvanda::stats
