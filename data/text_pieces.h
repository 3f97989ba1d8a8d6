// Small text helpers the data readers share.
#pragma once

#include <string_view>

namespace korvanda::data {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text without its trailing blanks.
inline std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace korvanda::data
