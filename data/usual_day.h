// A whole day of a pre-test file in the usual layout, read in one go: most
// days of a pre-test file look exactly like
//
//   THURSDAY, JUNE 15, 2023
//   DRAWING MACHINE 1
//   BALL SET: C
//   FIRST PRE-TEST: 04-01-03-27-29      (and more such lines)
//                                       (and empty lines)
//
// and their items do to the readers what those items always do: the date
// 06/15/23, the machine 1, the set C, one line and one count per pre-test
// line. Such a day is read here without cutting it into items or scanning
// them; any other text is left to the item-by-item reading.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/pretest_scan.h"

namespace korvanda::data {

struct UsualDay {
  static constexpr std::size_t kMostLines = 8;  // more pre-test lines: read one at a time after the day

  std::array<char, 8> date{};  // MM/DD/YY
  char machine = 0;            // '1' to '3'
  char set = 0;                // 'A' to 'I'
  std::uint8_t lines = 0;      // pre-test lines after the ball set
  std::uint8_t empty_lines = 0;
  std::array<std::uint8_t, kMostLines> kinds{};
  std::array<FirstFive, kMostLines> numbers{};
  // Each line's number characters (" 04-01-03-27-29", fifteen in the
  // usual layout) up to its last that is not a blank.
  std::array<const char*, kMostLines> chars{};
  std::array<std::uint8_t, kMostLines> sizes{};
  std::uint8_t usual = 0;  // bit i: line i in the usual layout, " 04-01-03-27-29"
  std::uint8_t wide = 0;   // bit i: sixteen bytes of the text at chars[i]
  std::uint8_t other = 0;  // bit i: line i in neither pattern
  // Days still to be read in the other layouts first, as the last days
  // needed them: a file in those layouts would otherwise miss the usual
  // patterns at random, line after line, and pay each miss.
  std::uint8_t other_days = 0;

  // What the item-by-item reading would have counted for the day.
  long items() const { return 5 + lines + empty_lines; }
  long passes() const { return 4 + lines + empty_lines; }
};

// Such a day at the start of a text: the bytes it takes, 0 for any other
// text. The text must be in capitals already.
std::size_t ReadUsualDay(std::string_view text, UsualDay& day);

}  // namespace korvanda::data
