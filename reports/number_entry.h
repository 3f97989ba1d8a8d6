// The five-number entry that the bell-curve graph and the test-number match
// share: a test pick typed by the user, or Enter alone for the winning list.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/screen.h"

namespace korvanda::reports {

// Reads a pick inside the caller's output band, asking again (with a cleared
// band) until the reply is five numbers from 1 to 39 with no text repeated,
// or empty. Returns the numbers as typed, each followed by a blank, then one
// more blank ("3 12 19 27 35  "); the empty text for Enter alone.
std::string EnterFiveNumbers(ui::Screen& screen);

// The pick in a reply (blanks around it already dropped), or nothing when the
// reply is refused. Anything but a digit separates; a number takes at most
// two digits, so 123 reads as 12 and 3.
std::optional<std::string> ParseFiveNumbers(std::string_view reply);

}  // namespace korvanda::reports
