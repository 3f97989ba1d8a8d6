// The count table: 16-bit counts by machine, ball set, kind of drawing, ball
// position and number; and the wider counts of one piece of a load, added to
// the table once the piece is merged.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace korvanda::data {

class PieceCounts;

// 16-bit counts by machine 1-3, ball set 1-9 (A-I), kind 0-5 (0 the winning
// drawing, 1-5 the first to fifth pre-test), ball position 1-5 and number
// 1-39. The numbers of one (machine, set, kind, position) lie side by side,
// so a tally adds whole rows of 40 counts.
class DrawingCountTable {
 public:
  static constexpr int kMachines = 3;
  static constexpr int kBallSets = 9;
  static constexpr int kKinds = 6;
  static constexpr int kPositions = 5;
  static constexpr int kNumbers = 39;
  static constexpr std::size_t kRow = 40;  // numbers 0-39, 0 unused
  static constexpr std::size_t kRows = static_cast<std::size_t>(kMachines * kBallSets * kKinds * kPositions);
  static constexpr std::size_t kCells = kRows * kRow;

  using Row = std::array<std::int16_t, kRow>;

  void Clear() { cells_.fill(Row{}); }
  // A count past 32767 is an overflow: Failure of the last class.
  void Add(int machine, int set, int kind, int position, int number);
  // One drawing line: numbers[p] (1-39) at ball position p + 1, count at most 5.
  void AddDrawing(int machine, int set, int kind, const std::uint8_t* numbers, int count) {
    Row* rows = &cells_[Index(machine, set, kind, 1)];
    if (count == 5) {
      // Most drawings: five cells of five rows, none of them full, at once.
      std::int16_t* const c[5] = {&rows[0][numbers[0]], &rows[1][numbers[1]], &rows[2][numbers[2]],
                                  &rows[3][numbers[3]], &rows[4][numbers[4]]};
      if ((*c[0] != INT16_MAX) & (*c[1] != INT16_MAX) & (*c[2] != INT16_MAX) & (*c[3] != INT16_MAX) &
          (*c[4] != INT16_MAX)) {
        for (std::int16_t* cell : c) ++*cell;
        return;
      }
    }
    for (int p = 0; p < count; ++p) {
      std::int16_t& c = rows[p][numbers[p]];
      if (c == INT16_MAX) Overflow();
      ++c;
    }
  }
  // Where a count lies among the kCells, row after row.
  static std::size_t CellOf(int machine, int set, int kind, int position, int number) {
    return Index(machine, set, kind, position) * kRow + static_cast<std::size_t>(number);
  }
  // Adds a piece's counts; a sum past 32767 is an overflow.
  void AddPiece(const PieceCounts& piece);
  std::int16_t Count(int machine, int set, int kind, int position, int number) const {
    return RowOf(machine, set, kind, position)[static_cast<std::size_t>(number)];
  }
  const Row& RowOf(int machine, int set, int kind, int position) const {
    return cells_[Index(machine, set, kind, position)];
  }
  bool operator==(const DrawingCountTable&) const = default;

 private:
  [[noreturn]] static void Overflow();
  static std::size_t Index(int machine, int set, int kind, int position) {
    return static_cast<std::size_t>((((machine - 1) * kBallSets + (set - 1)) * kKinds + kind) * kPositions +
                                    (position - 1));
  }

  std::array<Row, kRows> cells_{};
};

// The counts of one piece of a load, in the table's order. A piece holds at
// most kMostBytes of text, every item that counts ("SET:" and its end, at
// the least) takes five bytes and adds one to a cell at most once, so no
// cell can pass 65535.
class PieceCounts {
 public:
  static constexpr std::size_t kMostBytes = 5 * 65535 - 1;

  void AddDrawing(int machine, int set, int kind, const std::uint8_t* numbers, int count) {
    std::uint16_t* row = cells_.data() + DrawingCountTable::CellOf(machine, set, kind, 1, 0);
    if (count == 5) {
      for (std::size_t p = 0; p < 5; ++p) ++row[p * DrawingCountTable::kRow + numbers[p]];
    } else {
      for (int p = 0; p < count; ++p) ++row[static_cast<std::size_t>(p) * DrawingCountTable::kRow + numbers[p]];
    }
    empty_ = empty_ && count == 0;
  }
  void Clear() {
    if (!empty_) cells_.fill(0);
    empty_ = true;
  }
  bool empty() const { return empty_; }
  const std::uint16_t* cells() const { return cells_.data(); }

 private:
  std::array<std::uint16_t, DrawingCountTable::kCells> cells_{};
  bool empty_ = true;  // every cell 0
};

}  // namespace korvanda::data
