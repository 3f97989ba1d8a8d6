// Pieces the text reports share: how numbers are laid out on screen, the
// reading of a winning-list entry.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "data/drawing_store.h"

namespace korvanda::reports {

// A number printed on its own: a blank for the sign (or the minus), the
// digits, a trailing blank.
std::string SignedNumber(long value);

// Right-aligned in a field of width characters. A number too wide for its
// field is printed in full, with nothing in front.
std::string RightAligned(long value, int width);
// The width that holds every one of values right-aligned: at least `least`,
// more when one of them has more characters.
int FieldWidth(std::span<const long> values, int least);

// num / den to the nearest integer, an exact half to the even neighbour
// (den > 0).
long RoundedHalfToEven(long num, long den);

// Entry k of the list, or the empty text past its end.
std::string_view Entry(const data::WinningData& winning, long k);
// The date (characters 1 to 8) and what follows from character 9 on (the
// numbers text, starting with its blank); either may be short or empty.
std::string_view EntryDate(std::string_view entry);
std::string_view EntryNumbers(std::string_view entry);

// The value of a number text as BASIC's VAL reads it: its leading digits,
// 0 when it does not start with one.
int NumberValue(std::string_view text);

}  // namespace korvanda::reports
