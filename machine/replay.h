// The replay driver's two halves that the program does not need: turning
// key arguments into key presses, and the screen dump.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "machine/display.h"
#include "machine/keyboard.h"

namespace korvanda::machine {

// One argument: a single character, a key name (Enter, Esc, Space, Backspace,
// Tab, F1, Up, Down, Left, Right, PgUp, PgDn, Home, End), or a text typed one
// character at a time.
std::vector<Key> KeysFromArgument(std::string_view arg);

// The text dump: mode, cursor, the grid's characters, its attributes, and in
// graphics modes one line per banner text on the screen, oldest first.
std::string DumpScreen(const Display& display);

}  // namespace korvanda::machine
