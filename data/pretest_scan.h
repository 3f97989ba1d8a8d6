// The scan of a pre-test item, once, for everything the two readers of the
// pre-test file need: which month name it holds, the three markers, its
// pre-test prefix, and for a plain pre-test item ("FIRST PRE-TEST:" and then
// only digits, dashes and blanks) its numbers, without a search for words.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "data/text_pieces.h"

namespace korvanda::data {

// The first five numbers of 1 to 39 in a text, in order.
struct FirstFive {
  std::uint8_t count = 0;
  std::array<std::uint8_t, 5> numbers{};
};

// The first five numbers 1-39 among a text's number pieces, each read by its
// leading digits (a piece without one reads 0).
template <class IsSeparator>
FirstFive FirstFiveOf(std::string_view text, IsSeparator is_separator) {
  FirstFive f;
  ForEachNumberPiece(text, is_separator, [&f](std::string_view piece) {
    int value = 0;
    if (IsDigit(piece[0])) value = piece.size() == 2 ? (piece[0] - '0') * 10 + (piece[1] - '0') : piece[0] - '0';
    if (value >= 1 && value <= 39) f.numbers[f.count++] = static_cast<std::uint8_t>(value);
    return f.count < 5;
  });
  return f;
}

// The pieces NormaliseNumbers cuts, without building its text.
inline FirstFive NormalisedFirstFive(std::string_view text) { return FirstFiveOf(text, SeparatedBy{"- ,"}); }
// The pieces of a text whose pieces are separated by blanks.
inline FirstFive BlankSeparatedFirstFive(std::string_view text) { return FirstFiveOf(text, SeparatedBy{" "}); }

// What an item holds, found in one look at it.
struct Marks {
  std::uint8_t month = 0;  // the first month name in calendar order that it contains, 1-12; 0 none
  bool set = false;        // "SET:"
  bool pretest = false;    // "PRE-TEST"
  bool machine = false;    // "DRAWING MACHINE"
  std::uint8_t kind = 0;   // its pre-test prefix: 1-5 (FIR ... FIF), 0 none
  // A plain pre-test item: where its numbers start (0 for any other item),
  // and the numbers the count table takes from them.
  std::uint8_t numbers_at = 0;
  FirstFive numbers;
};

// The marks of any item, searched word by word.
Marks ScanWords(std::string_view item);

// The numbers of a plain pre-test item after its head, cut as
// NormaliseNumbers cuts them; false when the text holds anything but digits,
// dashes and blanks.
bool PlainNumbers(std::string_view numbers, FirstFive& f);

// ScanWords depends on the item's text alone, and the other items of a
// pre-test file mostly repeat (weekdays, machines, ball sets, days of the
// year): the last item scanned into each of a few slots is kept with its
// marks. Plain pre-test items skip the search for words.
class ItemScanner {
 public:
  ItemScanner();
  ~ItemScanner();
  ItemScanner(const ItemScanner&) = delete;
  ItemScanner& operator=(const ItemScanner&) = delete;

  Marks Scan(std::string_view item);

 private:
  Marks Remembered(std::string_view item);

  struct Slot {
    std::string text;
    Marks marks;
  };
  static constexpr std::size_t kSlots = 512;
  static constexpr std::size_t kLongest = 40;
  std::unique_ptr<std::array<Slot, kSlots>> slots_;
};

}  // namespace korvanda::data
