// The date index of WINUMS.DTA: for a ball-set day's date, the numbers of
// the first WINUMS.DTA item that contains it, found without reading the file
// again for every day.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/pretest_scan.h"
#include "machine/files.h"
#include "machine/textfile.h"

namespace korvanda::data {

// Calls back with a reader of WINUMS.DTA's items, from the first.
using WinningItems = std::function<void(const std::function<void(machine::BlockItemReader&)>&)>;

// WINUMS.DTA's items from a text, which must outlive them.
WinningItems WinningItemsOf(std::string_view text);
// WINUMS.DTA's items from the file, read each time they are asked for;
// files must outlive them.
WinningItems WinningItemsOfFile(const machine::FileSystem& files);

// The numbers of a WINUMS.DTA item, as a ball-set day's look-up counts
// them: trailing blanks removed, the first nine characters dropped.
FirstFive WinumsItemNumbers(std::string_view item);

// Every winning drawing's numbers by ball position: [p][n] how often n was
// drawn p-th (p 1-5), whether or not the pre-test file has the day.
struct WinningCounts {
  std::array<std::array<std::int32_t, 40>, 6> by_position{};
  void Add(const FirstFive& drawing) {
    for (std::size_t p = 0; p < drawing.count; ++p) ++by_position[p + 1][drawing.numbers[p]];
  }
  bool operator==(const WinningCounts&) const = default;
};

// MM/DD/YY of digits with a month 01-12 and a day 00-31: a number below
// kDateCodes for it, larger for a later date from 1950 to 2049; else -1
// (such a date is left to the maps).
inline constexpr int kDateCodes = 100 * 12 * 32;

// A date is always "MM/DD/" and up to two more characters, so only places
// with slashes three characters apart can hold it. Dates of digits are found
// in a table by date, made in one reading; any other date in a map of that
// length, made from a second reading when first asked.
class WinningDateIndex {
 public:
  explicit WinningDateIndex(const WinningItems& items);

  // An index fed the lines of WINUMS.DTA as they are written, in order
  // (AddLines, AddWritten): the same index as one read from the file they
  // make. items reads that file for the maps.
  struct Fed {};
  WinningDateIndex(const WinningItems& items, Fed);
  // Whole lines of the file.
  void AddLines(std::string_view lines);
  // A line as the conversion writes it: its date of digits ("DD/DD/DD") at
  // its start, and its numbers.
  inline void AddWritten(const char* date, const FirstFive& numbers);
  // The same with the date's code (DigitDateCode) worked out already.
  inline void AddCoded(int code, const FirstFive& numbers);
  // Room for about this many more items, made once: only an item that is the
  // first of a date keeps its numbers, so never more than there are dates.
  void Reserve(std::size_t items) {
    numbers_.reserve(std::min(numbers_.size() + items, static_cast<std::size_t>(kDateCodes)));
  }

  // Null when no item contains the date.
  inline const FirstFive* Find(std::string_view date);
  // The same for a date of digits "DD/DD/DD" at p (IsDigitDate).
  inline const FirstFive* FindDigits(const char* p);

  // Without the maps, so readers side by side can share the index: nullopt
  // when only a map can tell.
  std::optional<const FirstFive*> FindWithoutMaps(std::string_view date) const;

  // Every item's numbers counted, as the items came.
  const WinningCounts& every_item() const { return every_; }

  // The same table and numbers (the maps aside).
  bool operator==(const WinningDateIndex& other) const {
    return items_ == other.items_ && first_item_ == other.first_item_ && numbers_ == other.numbers_ &&
           every_ == other.every_;
  }

 private:
  template <class Reader>
  void ReadItems(Reader& in);
  // The numbers the date's first item keeps (-1: none), or nullopt when
  // only a map can tell.
  std::optional<int> NumbersWithoutMaps(std::string_view date) const;
  // Keeps the numbers of an item that is the first of a date: their place
  // in numbers_, plus 1.
  std::uint32_t Keep(const FirstFive& numbers) {
    numbers_.push_back(numbers);
    return static_cast<std::uint32_t>(numbers_.size());
  }
  // The date's item by its code (DateCode), or from the maps for a code below 0.
  inline const FirstFive* AtCode(int code, std::string_view date);
  // Find for a date not of digits.
  const FirstFive* FindInMaps(std::string_view date);
  void Add(std::string_view item);
  void AddUsual(std::string_view item);

  WinningItems items_of_;
  bool ended_ = false;                     // fed a Ctrl-Z: the file's reader stops there
  std::uint32_t items_ = 0;                // items read
  std::vector<std::uint32_t> first_item_;  // by date code: its first item's numbers in numbers_, plus 1; 0 none
  std::vector<FirstFive> numbers_;         // of the items that are the first of a date, in order
  WinningCounts every_;                    // every item's numbers
  // By date length 6-8: each date's first item's numbers; none for an item
  // the first reading did not reach.
  std::array<std::optional<std::unordered_map<std::string, std::optional<FirstFive>>>, 3> other_;
};

// WINUMS.DTA's date index as the start-up conversion fed it, kept for the
// one-time load while the file is as the conversion found it.
struct WinningIndexKept {
  std::unique_ptr<WinningDateIndex> index;
  machine::FileStamp stamp;
};

// The same for eight bytes known to be "DD/DD/DD" of digits, read as one
// word: ten times each pair's first digit plus its second.
inline int DigitDateCode(const char* p) {
  std::uint64_t w = 0;
  std::memcpy(&w, p, 8);
  const std::uint64_t d = (w ^ 0x3030303030303030u) & 0xffff00ffff00ffffu;  // the digits' values
  const std::uint64_t pairs = d * 10 + (d >> 8);
  const auto month = static_cast<unsigned>(pairs & 0xff);
  const auto day = static_cast<unsigned>((pairs >> 24) & 0xff);
  unsigned year = static_cast<unsigned>((pairs >> 48) & 0xff) + 50;  // 1950 first
  if (year >= 100) year -= 100;
  if (month - 1 > 11 || day > 31) return -1;
  return static_cast<int>((year * 12 + month - 1) * 32 + day);
}
inline int DateCode(std::string_view d) {
  if (d.size() != 8 || !IsDigitDate(d.data())) return -1;
  return DigitDateCode(d.data());
}

// Once a line and once a day: inline.
void WinningDateIndex::AddWritten(const char* date, const FirstFive& numbers) {
  AddCoded(DigitDateCode(date), numbers);
}

void WinningDateIndex::AddCoded(int code, const FirstFive& numbers) {
  if (ended_) return;
  if (code >= 0 && first_item_[static_cast<std::size_t>(code)] == 0) {
    first_item_[static_cast<std::size_t>(code)] = Keep(numbers);
  }
  every_.Add(numbers);
  ++items_;
}

const FirstFive* WinningDateIndex::AtCode(int code, std::string_view date) {
  if (code < 0) return FindInMaps(date);
  const std::uint32_t kept = first_item_[static_cast<std::size_t>(code)];
  return kept == 0 ? nullptr : &numbers_[kept - 1];
}

const FirstFive* WinningDateIndex::Find(std::string_view date) { return AtCode(DateCode(date), date); }

const FirstFive* WinningDateIndex::FindDigits(const char* p) {
  return AtCode(DigitDateCode(p), std::string_view(p, 8));
}

}  // namespace korvanda::data
