// Small text helpers the data readers and the reports share, among them the
// one number-piece splitter: a character that is not a separator starts a
// number, and one digit right after it joins it.
#pragma once

#include <string_view>

namespace korvanda::data {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text without its trailing blanks.
inline std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Separators given as the characters that separate.
struct SeparatedBy {
  std::string_view chars;
  // A loop, not find: the sets are a few characters, asked once a character.
  bool operator()(char c) const {
    for (const char s : chars) {
      if (s == c) return true;
    }
    return false;
  }
};

// Every character but a digit separates.
struct NonDigitsSeparate {
  bool operator()(char c) const { return !IsDigit(c); }
};

// Calls piece(text) for each number piece of one or two characters, in order;
// a piece callback that returns false stops the walk.
template <class IsSeparator, class Piece>
void ForEachNumberPiece(std::string_view text, IsSeparator is_separator, Piece&& piece) {
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (is_separator(text[i])) continue;
    const std::size_t length = (i + 1 < n && IsDigit(text[i + 1])) ? 2 : 1;
    if (!piece(text.substr(i, length))) return;
    i += length - 1;
  }
}

}  // namespace korvanda::data
