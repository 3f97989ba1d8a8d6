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

namespace korvanda::data {

// Calls back with every item of WINUMS.DTA, in order.
using WinningItems = std::function<void(const std::function<void(std::string_view)>&)>;

// A date is always "MM/DD/" and up to two more characters, so only places
// with slashes three characters apart can hold it. Dates of digits are found
// in a sorted list made in one reading; any other date in a map of that
// length, made from a second reading when first asked.
class WinningDateIndex {
 public:
  // items must outlive the index.
  explicit WinningDateIndex(const WinningItems& items);

  // Where the last look-up of a reader ended: the days of a pre-test file
  // follow the history's order, so the next one is most often beside it.
  using Hint = std::size_t;

  // Null when no item contains the date.
  const FirstFive* Find(std::string_view date, Hint& hint);

  // Without the maps, so readers side by side can share the index: nullopt
  // when only a map can tell.
  std::optional<const FirstFive*> FindWithoutMaps(std::string_view date, Hint& hint) const;

 private:
  struct Dated {
    std::uint32_t code = 0;
    std::uint32_t item = 0;
  };
  // Newest first, and for one date the first item first.
  struct Later {
    bool operator()(const Dated& a, const Dated& b) const {
      return a.code > b.code || (a.code == b.code && a.item < b.item);
    }
  };
  std::optional<int> ItemWithoutMaps(std::string_view date, Hint& hint) const;

  const WinningItems& items_;
  std::vector<Dated> dates_;
  std::vector<FirstFive> numbers_;  // by item
  std::array<std::optional<std::unordered_map<std::string, int>>, 3> other_;  // by date length 6-8
};

// MM/DD/YY of digits with a month 01-12: a number for it, larger for a later
// date from 1950 to 2049; else -1.
int DateCode(std::string_view date);

}  // namespace korvanda::data
