#include "data/winning_dates.h"

#include <algorithm>

namespace korvanda::data {

int DateCode(std::string_view d) {
  if (d.size() != 8 || d[2] != '/' || d[5] != '/') return -1;
  for (std::size_t k : {0u, 1u, 3u, 4u, 6u, 7u}) {
    if (!IsDigit(d[k])) return -1;
  }
  const int month = (d[0] - '0') * 10 + (d[1] - '0');
  if (month < 1 || month > 12) return -1;
  const int year = ((d[6] - '0') * 10 + (d[7] - '0') + 50) % 100;  // 1950 first
  return (year * 12 + month - 1) * 100 + (d[3] - '0') * 10 + (d[4] - '0');
}

WinningDateIndex::WinningDateIndex(const WinningItems& items) : items_(items) {
  std::uint32_t i = 0;
  items_([&](std::string_view s) {
    for (std::size_t j = 0; j + 8 <= s.size(); ++j) {
      if (s[j + 2] != '/' || s[j + 5] != '/') continue;
      const int code = DateCode(s.substr(j, 8));
      if (code >= 0) dates_.push_back(Dated{static_cast<std::uint32_t>(code), i});
    }
    // The numbers a look-up counts: trailing blanks removed, the first nine
    // characters dropped.
    const std::string_view t = TrimRight(s);
    numbers_.push_back(BlankSeparatedFirstFive(t.size() > 9 ? t.substr(9) : std::string_view{}));
    ++i;
  });
  // A history kept newest first is in this order already.
  if (!std::is_sorted(dates_.begin(), dates_.end(), Later{})) std::sort(dates_.begin(), dates_.end(), Later{});
  dates_.erase(std::unique(dates_.begin(), dates_.end(), [](const Dated& a, const Dated& b) { return a.code == b.code; }),
               dates_.end());
}

std::optional<int> WinningDateIndex::ItemWithoutMaps(std::string_view date, Hint& hint) const {
  const int code = DateCode(date);
  if (code >= 0) {
    const auto wanted = static_cast<std::uint32_t>(code);
    for (const std::size_t at : {hint, hint + 1, hint - 1}) {
      if (at < dates_.size() && dates_[at].code == wanted) {
        hint = at;
        return static_cast<int>(dates_[at].item);
      }
    }
    const auto it = std::lower_bound(dates_.begin(), dates_.end(), Dated{wanted, 0}, Later{});
    if (it == dates_.end() || it->code != wanted) return -1;
    hint = static_cast<std::size_t>(it - dates_.begin());
    return static_cast<int>(it->item);
  }
  if (date.size() < 6 || date.size() > 8) return -1;
  return std::nullopt;
}

std::optional<const FirstFive*> WinningDateIndex::FindWithoutMaps(std::string_view date, Hint& hint) const {
  const std::optional<int> item = ItemWithoutMaps(date, hint);
  if (!item) return std::nullopt;
  return *item < 0 ? nullptr : &numbers_[static_cast<std::size_t>(*item)];
}

const FirstFive* WinningDateIndex::Find(std::string_view date, Hint& hint) {
  std::optional<int> item = ItemWithoutMaps(date, hint);
  if (!item) {
    auto& map = other_[date.size() - 6];
    if (!map) {
      map.emplace();
      int i = 0;
      items_([&](std::string_view s) {
        for (std::size_t j = 0; j + date.size() <= s.size(); ++j) {
          if (s[j + 2] == '/' && s[j + 5] == '/') map->emplace(s.substr(j, date.size()), i);
        }
        ++i;
      });
    }
    const auto it = map->find(std::string(date));
    // An item the second reading found beyond the first one's has no numbers.
    item = (it == map->end() || it->second >= static_cast<int>(numbers_.size())) ? -1 : it->second;
  }
  return *item < 0 ? nullptr : &numbers_[static_cast<std::size_t>(*item)];
}

}  // namespace korvanda::data
