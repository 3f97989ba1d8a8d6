// What the grid and overdue tests share: the charted reports' colours and a
// winning list made from its entries, newest first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/drawings.h"

namespace korvanda::testing {

constexpr std::uint8_t kChartBackground = 11;
constexpr std::uint8_t ChartAttr(int fg) { return static_cast<std::uint8_t>(fg | (kChartBackground << 4)); }

inline data::WinningData WinningListOf(const std::vector<std::string>& entries) {
  data::WinningData w;
  w.list = entries;
  w.list.emplace_back();
  w.count = static_cast<int>(entries.size());
  w.update_line = "Last UpDate of Data Files was " + (entries.empty() ? std::string() : entries[0].substr(0, 8));
  return w;
}

}  // namespace korvanda::testing
