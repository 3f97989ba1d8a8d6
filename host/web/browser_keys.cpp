/*
 * Turns the name a browser gives a key press into a PC key, or into nothing. Combinations with
 * Ctrl, Alt or Meta are dropped first, then the table of named keys is searched, and what is left
 * must be a single character that code page 437 has. No state is kept between calls.
 */
#include "host/web/browser_keys.h"

#include <array>
#include <utility>

#include "machine/cp437.h"
#include "machine/keys.h"

namespace korvanda::host {
namespace {

constexpr std::array<std::pair<std::string_view, machine::Key>, 26> kNamed{{
    {"Enter", machine::keys::Enter},
    {"Escape", machine::keys::Esc},
    {"Backspace", machine::keys::Backspace},
    {"Tab", machine::keys::Tab},
    {"ArrowUp", machine::keys::Up},
    {"ArrowDown", machine::keys::Down},
    {"ArrowLeft", machine::keys::Left},
    {"ArrowRight", machine::keys::Right},
    {"Home", machine::keys::Home},
    {"End", machine::keys::End},
    {"PageUp", machine::keys::PgUp},
    {"PageDown", machine::keys::PgDn},
    {"Insert", machine::keys::Insert},
    {"Delete", machine::keys::Delete},
    {"F1", machine::keys::F1},
    {"F2", machine::keys::F2},
    {"F3", machine::keys::F3},
    {"F4", machine::keys::F4},
    {"F5", machine::keys::F5},
    {"F6", machine::keys::F6},
    {"F7", machine::keys::F7},
    {"F8", machine::keys::F8},
    {"F9", machine::keys::F9},
    {"F10", machine::keys::F10},
    {"F11", machine::keys::F11},
    {"F12", machine::keys::F12},
}};

}  // namespace

std::optional<machine::Key> KeyFromBrowser(std::string_view name, BrowserModifiers mods) {
  if (mods.ctrl || mods.alt || mods.meta || name.empty()) return std::nullopt;
  // Must come before the table, where Tab matches whatever Shift is. Otherwise Shift is ignored,
  // since a typed character already has its case.
  if (name == "Tab" && mods.shift) return machine::keys::ShiftTab;
  for (const auto& [n, k] : kNamed) {
    if (n == name) return k;
  }
  // A typed character is a name of one code point; longer names ("Shift",
  // "CapsLock", "Unidentified") are keys of no PC meaning.
  machine::Utf8Decoder decoder;
  std::optional<char32_t> cp;
  for (std::size_t i = 0; i < name.size(); ++i) {
    cp = decoder.Feed(static_cast<unsigned char>(name[i]));
    // A code point complete before the last byte means a longer name: "Shift" stops at its S. The
    // two bytes of é complete only on the second, giving U+00E9 and key 130.
    if (cp && i + 1 != name.size()) return std::nullopt;
  }
  if (!cp || *cp < 0x20 || *cp == 0x7F) return std::nullopt;
  const int ch = machine::UnicodeToCp437(*cp);
  if (ch <= 0) return std::nullopt;
  return machine::Key{static_cast<std::uint8_t>(ch), 0};
}

}  // namespace korvanda::host
