// The count table: 16-bit counts by machine, ball set, kind of drawing, ball
// position and number; and the wider counts of one chunk of a load, added to
// the table once the chunk is merged.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace korvanda::data {

class ChunkCounts;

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

  void Clear() {
    cells_.fill(Row{});
    most_.fill(0);
  }
  // A count past 32767 is an overflow: Failure of the last class.
  void Add(int machine, int set, int kind, int position, int number);
  // One drawing line: numbers[p] (1-39) at ball position p + 1, count at most 5.
  void AddDrawing(int machine, int set, int kind, const std::uint8_t* numbers, int count) {
    const std::size_t group = Group(machine, set, kind);
    Row* rows = &cells_[group * kPositions];
    if (most_[group] < INT16_MAX) {
      // Most drawings: no cell of the group can be full yet.
      ++most_[group];
      if (count == 5) {
        ++rows[0][numbers[0]];
        ++rows[1][numbers[1]];
        ++rows[2][numbers[2]];
        ++rows[3][numbers[3]];
        ++rows[4][numbers[4]];
      } else {
        for (int p = 0; p < count; ++p) ++rows[p][numbers[p]];
      }
      return;
    }
    for (int p = 0; p < count; ++p) {
      std::int16_t& c = rows[p][numbers[p]];
      if (c == INT16_MAX) Overflow();
      ++c;
    }
  }
  // The five rows of a machine, set and kind lie together, as a group.
  static constexpr std::size_t kGroups = static_cast<std::size_t>(kMachines * kBallSets * kKinds);
  static constexpr std::size_t kGroupCells = kPositions * kRow;
  static std::size_t Group(int machine, int set, int kind) {
    return static_cast<std::size_t>(((machine - 1) * kBallSets + (set - 1)) * kKinds + kind);
  }
  // Where a count lies among the kCells, row after row.
  static std::size_t CellOf(int machine, int set, int kind, int position, int number) {
    return Index(machine, set, kind, position) * kRow + static_cast<std::size_t>(number);
  }
  // Adds a chunk's counts and leaves the chunk empty, in one pass over its
  // cells rather than a second to clear them; a sum past 32767 is an
  // overflow.
  void AddChunk(ChunkCounts& chunk);
  std::int16_t Count(int machine, int set, int kind, int position, int number) const {
    return RowOf(machine, set, kind, position)[static_cast<std::size_t>(number)];
  }
  const Row& RowOf(int machine, int set, int kind, int position) const {
    return cells_[Index(machine, set, kind, position)];
  }
  // The same counts (however their bounds were reached).
  bool operator==(const DrawingCountTable& other) const { return cells_ == other.cells_; }

 private:
  [[noreturn]] static void Overflow();
  static std::size_t Index(int machine, int set, int kind, int position) {
    return Group(machine, set, kind) * kPositions + static_cast<std::size_t>(position - 1);
  }

  std::array<Row, kRows> cells_{};
  // For each group, at least its largest count: below 32767, none of its
  // cells is full, so a drawing is added without checking five.
  std::array<std::int32_t, kGroups> most_{};
};

// The counts of one chunk of a load, in the table's order. A chunk holds at
// most kMostBytes of text, every item that counts ("SET:" and its end, at
// the least) takes five bytes and adds one to a cell at most once, so no
// cell can pass 65535. Each group keeps how many drawings it took, which
// no cell of it passes.
class ChunkCounts {
 public:
  static constexpr std::size_t kMostBytes = 5 * 65535 - 1;

  void AddDrawing(int machine, int set, int kind, const std::uint8_t* numbers, int count) {
    if (count == 0) return;
    const std::size_t group = DrawingCountTable::Group(machine, set, kind);
    std::uint16_t* row = cells_.data() + group * DrawingCountTable::kGroupCells;
    if (count == 5) {
      for (std::size_t p = 0; p < 5; ++p) ++row[p * DrawingCountTable::kRow + numbers[p]];
    } else {
      for (int p = 0; p < count; ++p) ++row[static_cast<std::size_t>(p) * DrawingCountTable::kRow + numbers[p]];
    }
    ++drawings_[group];
    empty_ = false;
  }
  // Only the groups that took a drawing.
  void Clear() {
    if (empty_) return;
    for (std::size_t g = 0; g < DrawingCountTable::kGroups; ++g) {
      if (drawings_[g] == 0) continue;
      std::fill_n(cells_.data() + g * DrawingCountTable::kGroupCells, DrawingCountTable::kGroupCells, 0);
      drawings_[g] = 0;
    }
    empty_ = true;
  }
  bool empty() const { return empty_; }
  const std::uint16_t* cells() const { return cells_.data(); }
  std::uint32_t drawings(std::size_t group) const { return drawings_[group]; }

 private:
  friend class DrawingCountTable;  // which empties a chunk as it adds it
  void Emptied() {
    drawings_.fill(0);
    empty_ = true;
  }

  std::array<std::uint16_t, DrawingCountTable::kCells> cells_{};
  std::array<std::uint32_t, DrawingCountTable::kGroups> drawings_{};
  bool empty_ = true;  // every cell 0
};

}  // namespace korvanda::data
