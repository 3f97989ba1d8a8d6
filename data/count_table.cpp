#include "data/count_table.h"

#include <algorithm>

#include "machine/failure.h"

namespace korvanda::data {

void DrawingCountTable::Add(int machine, int set, int kind, int position, int number) {
  std::int16_t& c = cells_[Index(machine, set, kind, position)][static_cast<std::size_t>(number)];
  if (c == INT16_MAX) Overflow();
  ++c;
  std::int32_t& most = most_[Group(machine, set, kind)];
  if (c > most) most = c;
}

void DrawingCountTable::Overflow() {
  throw machine::Failure(machine::ErrorClass::Other, "PreDrova.TXT: a count of the count table passed 32,767");
}

void DrawingCountTable::AddChunk(ChunkCounts& chunk) {
  if (chunk.empty()) return;
  unsigned over = 0;
  for (std::size_t g = 0; g < kGroups; ++g) {
    const std::uint32_t drawings = chunk.drawings(g);
    if (drawings == 0) continue;
    // Two tables apart: no cell is both.
    std::int16_t* __restrict a = cells_.front().data() + g * kGroupCells;
    std::uint16_t* __restrict b = chunk.cells_.data() + g * kGroupCells;
    if (most_[g] + static_cast<std::int64_t>(drawings) <= INT16_MAX) {
      // No sum can pass 32767: the cells added as they are, many at once.
      for (std::size_t i = 0; i < kGroupCells; ++i) {
        a[i] = static_cast<std::int16_t>(a[i] + b[i]);
        b[i] = 0;
      }
    } else {
      // In 16 bits: a cell of the table is never below 0, so the sum passes
      // 32767 exactly when the chunk's count is above the room left.
      for (std::size_t i = 0; i < kGroupCells; ++i) {
        const auto cell = static_cast<std::uint16_t>(a[i]);
        const auto room = static_cast<std::uint16_t>(INT16_MAX - cell);
        over |= static_cast<unsigned>(b[i] > room);
        a[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(cell + b[i]));
        b[i] = 0;
      }
    }
    most_[g] =
        static_cast<std::int32_t>(std::min<std::int64_t>(most_[g] + static_cast<std::int64_t>(drawings), INT16_MAX));
  }
  chunk.Emptied();
  if (over) Overflow();
}

}  // namespace korvanda::data
