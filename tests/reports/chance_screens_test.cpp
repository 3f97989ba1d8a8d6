#include <gtest/gtest.h>

#include "reports/reports.h"
#include "tests/reports/report_rig.h"

namespace korvanda::testing {
namespace {

// A history of winning drawings only, newest first ("MM/DD/YY n n n n n").
stats::History Winning(const std::vector<std::array<int, 5>>& drawings) {
  std::vector<std::string> lines;
  int day = static_cast<int>(drawings.size());
  for (const auto& d : drawings) {
    std::string line = stats::ShortDateOf(stats::DayNumber(2020, 1, 1) + day--);
    for (int n : d) line += " " + std::to_string(n);
    lines.push_back(line);
  }
  return stats::HistoryOf(lines, "");
}

// 39 drawings of five numbers in a row around the circle, written in drawn
// order (each starting at a different number): every count 5, as expected.
std::vector<std::array<int, 5>> Circle() {
  std::vector<std::array<int, 5>> d;
  for (int i = 0; i < 39; ++i)
    d.push_back({(i + 2) % 39 + 1, (i + 1) % 39 + 1, i % 39 + 1, (i + 3) % 39 + 1, (i + 4) % 39 + 1});
  return d;
}

TEST(ChanceScreens, FairnessBarsStandFromTheExpectedLine) {
  ReportRig rig;
  const stats::History even = Winning(Circle());
  EXPECT_TRUE(rig.Run([&] { reports::FairnessScreen(rig.screen, even, {}, "ALL WINNING NUMBERS.", 1); }, {}));
  EXPECT_EQ(rig.h.Text(1, 34, 12), "ALL DRAWINGS");
  EXPECT_EQ(rig.h.Text(2, 30, 20), "ALL WINNING NUMBERS.");
  // Every bar one block on the expected line, none above or below.
  for (int n = 1; n <= 39; ++n) {
    EXPECT_EQ(static_cast<unsigned char>(rig.h.At(11, 2 * n).ch), 219) << n;
    EXPECT_EQ(static_cast<unsigned char>(rig.h.At(10, 2 * n).ch), ' ') << n;
    EXPECT_EQ(rig.h.At(11, 2 * n).attr, n % 2 ? 0x34 : 0x31) << n;  // red or blue on cyan
  }
  EXPECT_NE(rig.h.Row(21).find("CHI-SQUARE 0.00 WITH 38 DEGREES OF FREEDOM,  p = 1.000"), std::string::npos);
  EXPECT_NE(rig.h.Row(22).find("consistent with a fair draw"), std::string::npos);
  EXPECT_NE(rig.h.Row(23).find("NO NUMBER OUTSIDE ITS BAND"), std::string::npos);

  // 1 in every drawing: far above its band, its bar ends in an arrow at the
  // top, and its ruler digits are marked white on red.
  std::vector<std::array<int, 5>> ones = Circle();
  for (auto& d : ones) {
    if (std::find(d.begin(), d.end(), 1) == d.end()) d[0] = 1;
  }
  ReportRig hot;
  const stats::History h1 = Winning(ones);
  EXPECT_TRUE(hot.Run([&] { reports::FairnessScreen(hot.screen, h1, {}, "ALL WINNING NUMBERS.", 1); }, {}));
  EXPECT_EQ(static_cast<unsigned char>(hot.h.At(5, 2).ch), 24);
  EXPECT_EQ(hot.h.At(18, 2).attr, 0x4F);
  EXPECT_EQ(hot.h.At(19, 2).ch, '1');
  EXPECT_NE(hot.h.Row(22).find("unusual: p = "), std::string::npos);
  EXPECT_NE(hot.h.Row(23).find("OUTSIDE THE BAND: 1"), std::string::npos);
}

TEST(ChanceScreens, BacktestOfAFixedPick) {
  ReportRig rig;
  // Oldest last: the pick 1-5 matches 0, 2 and 5 numbers, oldest first 5, 2, 0.
  const stats::History h = Winning({{6, 7, 8, 9, 10}, {1, 2, 6, 7, 8}, {1, 2, 3, 4, 5}});
  stats::PickWay way;
  way.method = stats::Method::Fixed;
  way.fixed = {1, 2, 3, 4, 5};
  way.window = 0;
  EXPECT_TRUE(rig.Run([&] { reports::ShowBacktest(rig.screen, h, {}, way); }, {}));
  EXPECT_NE(rig.h.Row(2).find("THE FIXED PICK 1 2 3 4 5"), std::string::npos);
  const char* want[] = {"0          1    33.33%", "1          0    0.000%", "2          1    33.33%",
                        "3          0    0.000%", "4          0    0.000%", "5          1    33.33%"};
  for (int k = 0; k <= 5; ++k) EXPECT_EQ(rig.h.Text(7 + k, 18, 22), want[k]) << k;
  EXPECT_NE(rig.h.Row(16).find("MEAN MATCHES 2.3333"), std::string::npos);
}

// The window after the keys, from a window of the last 3.
stats::Window WindowAfter(std::initializer_list<std::string_view> keys) {
  ReportRig rig;
  reports::ChanceData chance;
  chance.window = {stats::Window::Kind::Last, 3};
  rig.h.Keys(keys);
  reports::ChooseWindow(rig.screen, chance);
  return chance.window;
}

TEST(ChanceScreens, TheWindowIsSetAndRefusedRepliesAskedAgain) {
  using K = stats::Window::Kind;
  EXPECT_EQ(WindowAfter({"2", "50", "Enter"}), (stats::Window{K::Last, 50}));
  EXPECT_EQ(WindowAfter({"2", "x", "Enter", "0", "Enter", "7", "Enter"}), (stats::Window{K::Last, 7}));
  EXPECT_EQ(WindowAfter({"3", "02/30/21", "Enter", "01/01/21", "Enter", "01/31/21", "Enter", "12/31/2021", "Enter"}),
            (stats::Window{K::Dates, 0, stats::DayNumber(2021, 1, 31), stats::DayNumber(2021, 12, 31)}));
  EXPECT_EQ(WindowAfter({"3", "12/31/21", "Enter", "01/01/21", "Enter", "Enter"}), (stats::Window{K::Last, 3}));
  EXPECT_EQ(WindowAfter({"1"}), stats::Window{});
  EXPECT_EQ(WindowAfter({"Esc"}), (stats::Window{K::Last, 3}));
}

TEST(ChanceScreens, AllSubsetsPageOnAndBack) {
  ReportRig rig;
  const stats::History h = Winning(Circle());
  const auto name = [](int code) { return "CODE " + std::to_string(code); };
  EXPECT_TRUE(rig.Run([&] { reports::AllSubsetsScreen(rig.screen, h, {}, name); }, {"PgDn", "PgDn", "PgUp"}));
  EXPECT_EQ(rig.h.Text(5, 1, 12), "  56  CODE 5");
  EXPECT_NE(rig.h.Row(23).find("PAGE 2 OF 5"), std::string::npos);
  EXPECT_NE(rig.h.Row(22).find("about 1 in 20 of these falls below 0.05 by chance alone"), std::string::npos);
  EXPECT_FALSE(rig.Run([&] { reports::AllSubsetsScreen(rig.screen, h, {}, name); }, {"Space"}));
}

}  // namespace
}  // namespace korvanda::testing

namespace korvanda::testing {
namespace {

// A window holds for the seed's count screens too: the store's winning list
// (the grid, the match, the overdue screen) and the chart's tally.
TEST(ChanceScreens, TheWindowHoldsForTheStoreAndTheTally) {
  ReportRig rig;
  const std::vector<std::array<int, 5>> drawn = {{1, 2, 3, 4, 5}, {1, 6, 7, 8, 9}, {10, 11, 12, 13, 14}};
  reports::ChanceData chance;
  chance.history = Winning(drawn);
  for (const stats::Drawing& d : chance.history->winning) {
    std::string line = stats::ShortDateOf(d.day);
    for (int n : d.numbers) line += " " + std::to_string(n);
    rig.drawings.push_back(line);
  }
  chance.window = {stats::Window::Kind::Last, 2};
  reports::ApplyWindow(rig.store, chance);
  const data::WinningData& w = rig.store.ReloadWinning();
  EXPECT_EQ(w.count, 2);
  EXPECT_EQ(w.list, (std::vector<std::string>{rig.drawings[0], rig.drawings[1], ""}));
  EXPECT_EQ(w.update_line, "Last UpDate of Data Files was " + rig.drawings[0].substr(0, 8) + " - LAST 2 DRAWINGS");
  const data::NumberTally t = reports::WindowedTally(*chance.history, chance.window, 1);
  EXPECT_EQ(t[1], 2);
  EXPECT_EQ(t[6], 1);
  EXPECT_EQ(t[10], 0);
  chance.window = {};
  reports::ApplyWindow(rig.store, chance);
  EXPECT_EQ(rig.store.ReloadWinning().count, 3);
}

}  // namespace
}  // namespace korvanda::testing
