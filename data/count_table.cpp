#include "data/count_table.h"

#include "platform/failure.h"

namespace korvanda::data {

void DrawingCountTable::Add(int machine, int set, int kind, int position, int number) {
  std::int16_t& c = cells_[Index(machine, set, kind, position)][static_cast<std::size_t>(number)];
  if (c == INT16_MAX) Overflow();
  ++c;
}

void DrawingCountTable::Overflow() {
  throw platform::Failure(platform::ErrorClass::Other, "PreDrova.TXT: a count of the count table passed 32,767");
}

void DrawingCountTable::AddPiece(const PieceCounts& piece) {
  if (piece.empty()) return;
  // Without a branch in the loop, so the compiler can do many cells at once.
  unsigned over = 0;
  // Two tables apart: no cell is both.
  std::int16_t* __restrict a = cells_.front().data();
  const std::uint16_t* __restrict b = piece.cells();
  // In 16 bits: a cell of the table is never below 0, so the sum passes
  // 32767 exactly when the piece's count is above the room left.
  for (std::size_t i = 0; i < kCells; ++i) {
    const auto cell = static_cast<std::uint16_t>(a[i]);
    const auto room = static_cast<std::uint16_t>(INT16_MAX - cell);
    over |= static_cast<unsigned>(b[i] > room);
    a[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(cell + b[i]));
  }
  if (over) Overflow();
}

}  // namespace korvanda::data
