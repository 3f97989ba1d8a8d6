// The keyboard's line-edited field: prints a prompt at the cursor, echoes
// what is typed, Backspace takes back the last character, Enter ends the line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "machine/console.h"
#include "machine/keyboard.h"

namespace korvanda::machine {

constexpr std::size_t kLineInputMaxLength = 255;

// Keys come through Keyboard::WaitKey(action), so a latched F1 still acts
// there. Printable keys past max_length are ignored; Esc wipes the line;
// other control and function keys do nothing. Enter ends the line on the
// screen too (the cursor goes to the next line, scrolling the band at its
// bottom) and the typed text is returned without the Enter.
std::string ReadLine(Console& console, Keyboard& keyboard, std::string_view prompt, HelpAction action = HelpAction::Act,
                     std::size_t max_length = kLineInputMaxLength);

// The same field with a way out: Esc with nothing typed returns nothing
// (Esc with text typed still wipes it).
std::optional<std::string> ReadLineOrLeave(Console& console, Keyboard& keyboard, std::string_view prompt,
                                           HelpAction action = HelpAction::Act,
                                           std::size_t max_length = kLineInputMaxLength);

}  // namespace korvanda::machine
