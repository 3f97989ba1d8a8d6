// The five-number entry that the bell-curve graph and the test-number match
// share: a test pick typed by the user, Enter alone for the winning list, or
// Esc on an empty prompt to leave.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/screen.h"

namespace korvanda::reports {

// Reads a pick inside the caller's output band, asking again (with a cleared
// band and the reason on its first row) until the reply is five different
// numbers from 1 to 39, or empty. Returns the numbers as typed, each followed
// by a blank, then one more blank ("3 12 19 27 35  "); the empty text for
// Enter alone; nothing when Esc is pressed with nothing typed.
std::optional<std::string> EnterFiveNumbers(ui::Screen& screen);

// A reply (blanks around it already dropped) read as a pick: the pick, or
// the reason it is refused ("40 is not between 1 and 39", "5 is there
// twice", "only 4 numbers"). Anything but a digit separates; a number takes
// at most two digits, so 123 reads as 12 and 3. Numbers are told apart by
// value, so 5 and 05 are one number twice.
struct PickReply {
  std::optional<std::string> pick;
  std::string why;  // empty when the pick was taken
};
PickReply ParseFiveNumbers(std::string_view reply);

}  // namespace korvanda::reports
