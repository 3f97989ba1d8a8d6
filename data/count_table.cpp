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
  std::int16_t* a = cells_.front().data();
  const std::uint16_t* b = piece.cells();
  for (std::size_t i = 0; i < kCells; ++i) {
    const int sum = a[i] + b[i];
    over |= static_cast<unsigned>(sum > INT16_MAX);
    a[i] = static_cast<std::int16_t>(sum);
  }
  if (over) Overflow();
}

}  // namespace korvanda::data
