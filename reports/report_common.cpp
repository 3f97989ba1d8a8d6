/*
 * Lays out numbers as text for the reports and takes winning-list entries apart by position. The
 * entry functions return views into the list's own strings, so none may be kept across a reload of
 * the list.
 */
#include "reports/report_common.h"

#include <algorithm>

#include "data/text_pieces.h"

namespace korvanda::reports {

std::string SignedNumber(long value) {
  const std::string digits = std::to_string(value < 0 ? -value : value);
  return (value < 0 ? "-" : " ") + digits + " ";
}

std::string RightAligned(long value, int width) {
  const std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) >= width) return text;
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

int FieldWidth(std::span<const long> values, int least) {
  int width = least;
  for (long v : values) width = std::max(width, static_cast<int>(std::to_string(v).size()));
  return width;
}

long RoundedHalfToEven(long num, long den) {
  long whole = num / den;
  long rest = num % den;
  if (rest < 0) {  // floor division, so the rest lies in [0, den)
    --whole;
    rest += den;
  }
  // 7 / 2 has whole 3 and rest 1, an exact half on an odd whole, so it gives 4; 5 / 2 stays at 2.
  if (2 * rest > den || (2 * rest == den && whole % 2 != 0)) ++whole;
  return whole;
}

std::string_view Entry(const data::WinningData& winning, long k) {
  if (k < 0 || k >= static_cast<long>(winning.list.size())) return {};
  return winning.list[static_cast<std::size_t>(k)];
}

std::string_view EntryDate(std::string_view entry) { return entry.substr(0, 8); }

std::string_view EntryNumbers(std::string_view entry) {
  return entry.size() > 8 ? entry.substr(8) : std::string_view{};
}

int NumberValue(std::string_view text) {
  int value = 0;
  for (char c : text) {
    // A value of at most 100000 can still take one digit, so the result never passes 1000009 and
    // cannot overflow.
    if (!data::IsDigit(c) || value > 100000) break;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace korvanda::reports
