// Small text helpers the data readers and the reports share, among them the
// one number-piece splitter: a character that is not a separator starts a
// number, and one digit right after it joins it.
#pragma once

#include <cstddef>
#include <string_view>

namespace korvanda::data {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text without its trailing blanks.
inline std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The line (from 1) of a text that holds the byte at offset; CR LF, LF and
// CR each end a line.
inline long LineNumberAt(std::string_view text, std::size_t offset) {
  long line = 1;
  const std::size_t end = offset < text.size() ? offset : text.size();
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++line;
  }
  return line;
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
