// The date index of WINUMS.DTA: for a ball-set day's date, the numbers of
// the first WINUMS.DTA item that contains it, found without reading the file
// again for every day.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/pretest_scan.h"
#include "platform/textfile.h"

namespace korvanda::data {

// Calls back with a reader of WINUMS.DTA's items, from the first.
using WinningItems = std::function<void(const std::function<void(platform::BlockItemReader&)>&)>;

// WINUMS.DTA's items from a text, which must outlive them.
WinningItems WinningItemsOf(std::string_view text);

// A date is always "MM/DD/" and up to two more characters, so only places
// with slashes three characters apart can hold it. Dates of digits are found
// in a table by date, made in one reading; any other date in a map of that
// length, made from a second reading when first asked.
class WinningDateIndex {
 public:
  // items must outlive the index.
  explicit WinningDateIndex(const WinningItems& items);

  // Null when no item contains the date.
  const FirstFive* Find(std::string_view date);

  // Without the maps, so readers side by side can share the index: nullopt
  // when only a map can tell.
  std::optional<const FirstFive*> FindWithoutMaps(std::string_view date) const;

 private:
  std::optional<int> ItemWithoutMaps(std::string_view date) const;
  void Add(std::string_view item);
  void AddUsual(std::string_view item);
  // A line as the conversion writes it: the date at its start and its numbers.
  void AddWritten(const char* date, const FirstFive& numbers);

  const WinningItems& items_;
  std::vector<std::uint32_t> first_item_;  // by date code: the first item holding it, plus 1; 0 none
  std::vector<FirstFive> numbers_;         // by item
  std::array<std::optional<std::unordered_map<std::string, int>>, 3> other_;  // by date length 6-8
};

// MM/DD/YY of digits with a month 01-12 and a day 00-31: a number below
// kDateCodes for it, larger for a later date from 1950 to 2049; else -1
// (such a date is left to the maps).
inline constexpr int kDateCodes = 100 * 12 * 32;
inline int DateCode(std::string_view d) {
  if (d.size() != 8 || d[2] != '/' || d[5] != '/') return -1;
  const auto digit = [&d](std::size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(d[k])) - '0'; };
  const unsigned m1 = digit(0), m2 = digit(1), d1 = digit(3), d2 = digit(4), y1 = digit(6), y2 = digit(7);
  if ((m1 > 9) | (m2 > 9) | (d1 > 9) | (d2 > 9) | (y1 > 9) | (y2 > 9)) return -1;
  const unsigned month = m1 * 10 + m2;
  const unsigned day = d1 * 10 + d2;
  if (month - 1 > 11 || day > 31) return -1;
  const unsigned year = (y1 * 10 + y2 + 50) % 100;  // 1950 first
  return static_cast<int>((year * 12 + month - 1) * 32 + day);
}

}  // namespace korvanda::data
