// The PC's key presses and the names of the keys the program and its
// presenters know: each scan code is written here once.
#pragma once

#include <cstdint>
#include <string>

namespace korvanda::machine {

// One key press: an ordinary character, or character 0 and a scan code for
// function and cursor keys.
struct Key {
  std::uint8_t ch = 0;
  std::uint8_t scan = 0;
  bool extended() const { return ch == 0; }
  // The key as the program's key text: one character, or code 0 and the scan code.
  std::string Text() const {
    if (ch != 0) return std::string(1, static_cast<char>(ch));
    return std::string{'\0', static_cast<char>(scan)};
  }
  bool operator==(const Key&) const = default;
};

namespace keys {
constexpr Key Enter{13, 0};
constexpr Key Esc{27, 0};
constexpr Key Space{32, 0};
constexpr Key Backspace{8, 0};
constexpr Key Tab{9, 0};
constexpr Key ShiftTab{0, 15};
constexpr Key F1{0, 59};
constexpr Key F2{0, 60};
constexpr Key F3{0, 61};
constexpr Key F4{0, 62};
constexpr Key F5{0, 63};
constexpr Key F6{0, 64};
constexpr Key F7{0, 65};
constexpr Key F8{0, 66};
constexpr Key F9{0, 67};
constexpr Key F10{0, 68};
constexpr Key Home{0, 71};
constexpr Key Up{0, 72};
constexpr Key PgUp{0, 73};
constexpr Key Left{0, 75};
constexpr Key Right{0, 77};
constexpr Key End{0, 79};
constexpr Key Down{0, 80};
constexpr Key PgDn{0, 81};
constexpr Key Insert{0, 82};
constexpr Key Delete{0, 83};
constexpr Key F11{0, 133};
constexpr Key F12{0, 134};
constexpr Key Char(char c) { return Key{static_cast<std::uint8_t>(c), 0}; }
}  // namespace keys

}  // namespace korvanda::machine
