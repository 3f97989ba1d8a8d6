// The bell-curve graph: the 39 numbers laid out along a frequency axis, least
// frequent left, numbers of similar count stacked up from row 22, with a test
// pick (typed, or each winning drawing in turn) highlighted.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "data/drawings.h"
#include "reports/frequency_chart.h"
#include "reports/report_common.h"
#include "ui/screen.h"

namespace korvanda::reports {

// How many numbers of the pick occur among the drawing's numbers (0 to 5).
// Both are normalised first; numbers compare as texts, so 05 is not 5.
int CountMatches(std::string_view pick, std::string_view drawing);

// " won Velor Drova on DATE" for the newest drawing the pick matches
// completely, " My test number." when none does.
std::string WinningDateMessage(std::string_view pick, const data::WinningData& winning);

// Whether number n (by value) is in a pick text.
bool PickHasNumber(std::string_view pick, int n);

// Columns per count: 80 / range to the nearest integer, halves to even.
int StepForRange(int range);

// Where each number n (1 to 39) of a cycle stands before stacking. The
// offset slides as the numbers 39 down to 1 are placed at (count - offset) x
// step; when that would leave any number out, every column is proportional
// instead: 2 + (count - lowest) x 76 / (highest - lowest), halves to even.
struct ColumnPlan {
  std::array<int, 40> column{};
  bool proportional = false;
};
// lowest and highest are the ranking's counts at places 39 and 1, highest >
// lowest.
ColumnPlan PlanColumns(const data::NumberTally& tally, int lowest, int highest);

// Runs the graph's cycles over the tally's screen (title on row 2) until Esc,
// the end of the winning list, or too little data. Refills the winning list once on entry.
void BellCurveGraph(ui::Screen& screen, const data::NumberTally& tally, Ranking& ranked, data::DrawingStore& store);

}  // namespace korvanda::reports
