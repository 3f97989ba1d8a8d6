// The subset table and the tally: every menu row that ends a choice carries a
// code 1-124, each code a row of four ranges over the count table.
#include "data/tally.h"

#include <algorithm>

#include "machine/failure.h"

namespace korvanda::data {

namespace {

// Arguments come in from-to pairs, both ends included: machine, ball set, kind, position. All
// eight are ints, so a swapped pair still compiles.
constexpr SubsetRow Row(int m0, int m1, int s0, int s1, int k0, int k1, int p0, int p1) {
  return SubsetRow{m0, m1, s0, s1, k0, k1, p0, p1};
}

// Kinds: the winning drawings, the pre-tests, or both.
struct Kinds {
  int from = 0, to = 0;
};
// The order fixes the codes: i is added to a base code below, so index 0 counts winning drawings,
// 1 the pre-tests and 2 both.
constexpr Kinds kKindsOf[3] = {{0, 0}, {1, 5}, {0, 5}};

// Evaluated at compile time, so a code outside the array fails the build. Entry 0 keeps the
// default ranges, the same row as code 3, not an empty one.
constexpr std::array<SubsetRow, kSubsetCodes + 1> BuildTable() {
  std::array<SubsetRow, kSubsetCodes + 1> rows{};
  // Codes are counted from 1, as the menus carry them.
  auto t = [&rows](int code) -> SubsetRow& { return rows[static_cast<std::size_t>(code)]; };
  for (int i = 0; i < 3; ++i) {
    const Kinds k = kKindsOf[i];
    t(1 + i) = Row(1, 3, 1, 6, k.from, k.to, 1, 5);
    t(4 + i) = Row(1, 3, 1, 6, k.from, k.to, 1, 1);
  }
  // Each machine: its three kinds over sets A-F, then sets A-E every ball
  // and first ball only.
  constexpr int kMachineBase[3] = {7, 20, 33};
  // Each machine fills 13 codes in a row from its base: 7-19, 20-32 and 33-45.
  for (int m = 1; m <= 3; ++m) {
    const int base = kMachineBase[m - 1];
    for (int i = 0; i < 3; ++i) t(base + i) = Row(m, m, 1, 6, kKindsOf[i].from, kKindsOf[i].to, 1, 5);
    for (int s = 1; s <= 5; ++s) {
      // Odd offsets from 3 take all five positions, the even ones after them the first ball.
      // Machine 2 with set A gives 20 + 1 + 2 = 23, and 24 for its first ball.
      t(base + 1 + 2 * s) = Row(m, m, s, s, 0, 5, 1, 5);
      t(base + 2 + 2 * s) = Row(m, m, s, s, 0, 5, 1, 1);
    }
  }
  for (int s = 1; s <= 5; ++s) {
    t(45 + s) = Row(1, 3, s, s, 0, 5, 1, 5);
    t(50 + s) = Row(1, 3, s, s, 0, 5, 1, 1);
  }
  for (int m = 1; m <= 3; ++m) {
    t(55 + m) = Row(m, m, 1, 6, 0, 5, 1, 1);
    // These are 122-124, just after the last set's block, which ends at 121.
    t(121 + m) = Row(m, m, 1, 6, 0, 0, 1, 1);
  }
  for (int s = 1; s <= 9; ++s) {
    // Seven codes a set: set 1 has 59-65, set 9 has 115-121.
    const int base = 52 + 7 * s;
    for (int i = 0; i < 3; ++i) t(base + i) = Row(1, 3, s, s, kKindsOf[i].from, kKindsOf[i].to, 1, 5);
    for (int m = 1; m <= 3; ++m) t(base + 2 + m) = Row(m, m, s, s, 0, 5, 1, 5);
    t(base + 6) = Row(1, 3, s, s, 0, 5, 1, 1);
  }
  return rows;
}

constexpr std::array<SubsetRow, kSubsetCodes + 1> kSubsetTable = BuildTable();

}  // namespace

const std::array<SubsetRow, kSubsetCodes + 1>& SubsetTable() { return kSubsetTable; }

namespace {

using Sums = std::array<std::int32_t, DrawingCountTable::kRow>;

NumberTally Checked(const Sums& sum) {
  NumberTally tally{};
  for (std::size_t n = 1; n < DrawingCountTable::kRow; ++n) {
    // The sums are 32-bit, so the limit is tested before narrowing: 32767 passes, 32768 throws.
    // Index 0 is neither tested nor copied and stays 0.
    if (sum[n] > INT16_MAX)
      throw machine::Failure(machine::ErrorClass::Other, "a count of the chosen subset passed 32,767");
    tally[n] = static_cast<std::int16_t>(sum[n]);
  }
  return tally;
}

// Adds to sum without clearing it, so a caller can add further cells. Ranges are clamped to the
// table's bounds before any cell is read.
void AddCells(const DrawingCountTable& counts, const SubsetRow& row, Sums& sum) {
  using T = DrawingCountTable;
  for (int m = std::max(row.machine_from, 1); m <= std::min(row.machine_to, T::kMachines); ++m) {
    for (int s = std::max(row.set_from, 1); s <= std::min(row.set_to, T::kBallSets); ++s) {
      for (int k = std::max(row.kind_from, 0); k <= std::min(row.kind_to, T::kKinds - 1); ++k) {
        for (int p = std::max(row.position_from, 1); p <= std::min(row.position_to, T::kPositions); ++p) {
          const T::Row& cells = counts.RowOf(m, s, k, p);
          for (std::size_t n = 0; n < T::kRow; ++n) sum[n] += cells[n];
        }
      }
    }
  }
}

}  // namespace

WinningCounts CountEveryWinning(const WinningItems& winums) {
  WinningCounts counts;
  winums([&counts](machine::BlockItemReader& in) {
    while (!in.AtEnd()) counts.Add(WinumsItemNumbers(in.Next()));
  });
  return counts;
}

// Positions are not compared, so first-ball rows qualify too. Of the table's codes 1, 3, 4 and 6
// do; 2 and 5 start at kind 1 and do not.
bool CountsEveryWinning(const SubsetRow& row) {
  const SubsetRow all;  // every machine, the sets of every chart
  return row.machine_from == all.machine_from && row.machine_to == all.machine_to && row.set_from == all.set_from &&
         row.set_to == all.set_to && row.kind_from <= 0 && row.kind_to >= 0;
}

NumberTally Tally(const DrawingCountTable& counts, const SubsetRow& row) {
  Sums sum{};
  AddCells(counts, row, sum);
  return Checked(sum);
}

NumberTally Tally(const DrawingCountTable& counts, const WinningCounts& every_winning, const SubsetRow& row) {
  if (!CountsEveryWinning(row)) return Tally(counts, row);
  Sums sum{};
  SubsetRow pretests = row;
  // Leaves out kind 0, which every_winning supplies below; otherwise those drawings would count
  // twice. For code 1 the range becomes 1 to 0 and adds nothing.
  pretests.kind_from = 1;
  AddCells(counts, pretests, sum);
  for (int p = std::max(row.position_from, 1); p <= std::min(row.position_to, DrawingCountTable::kPositions); ++p) {
    const auto& cells = every_winning.by_position[static_cast<std::size_t>(p)];
    for (std::size_t n = 0; n < sum.size(); ++n) sum[n] += cells[n];
  }
  // The limit applies to pre-tests and winning drawings together.
  return Checked(sum);
}

}  // namespace korvanda::data
