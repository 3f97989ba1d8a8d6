// The subset table and the tally that the chart and the graph show: each
// menu code a row of ranges over the count table, summed into NumberTally;
// a row over all machines and sets takes its winning drawings from every
// drawing of the history instead.
#pragma once

#include <array>
#include <cstdint>

#include "data/drawings.h"

namespace korvanda::data {

// Inclusive ranges over the count table's indices.
struct SubsetRow {
  int machine_from = 1, machine_to = 3;
  int set_from = 1, set_to = 6;
  int kind_from = 0, kind_to = 5;
  int position_from = 1, position_to = 5;
  bool operator==(const SubsetRow&) const = default;
};

inline constexpr int kSubsetCodes = 124;

// Rows 1-124 by subset code; entry 0 unused.
const std::array<SubsetRow, kSubsetCodes + 1>& SubsetTable();

// The counts of every item of WINUMS.DTA (WinningCounts: winning_dates.h).
WinningCounts CountEveryWinning(const WinningItems& winums);

// A row that counts winning drawings without naming a machine or a ball set
// (all machines, the sets of every chart): it counts every winning drawing,
// not only the days the pre-test file gives a set.
bool CountsEveryWinning(const SubsetRow& row);

// The 39 sums of a row's cells. A range whose start is above its end adds
// nothing; a sum past 32767 is an overflow (Failure of the last class).
NumberTally Tally(const DrawingCountTable& counts, const SubsetRow& row);
// The same, with every winning drawing for a row that counts them all.
NumberTally Tally(const DrawingCountTable& counts, const WinningCounts& every_winning, const SubsetRow& row);

}  // namespace korvanda::data
