#include "host/web/browser_keys.h"

#include <array>
#include <utility>

#include "machine/cp437.h"
#include "machine/keys.h"

namespace korvanda::platform {
namespace {

constexpr std::array<std::pair<std::string_view, Key>, 26> kNamed{{
    {"Enter", keys::Enter},
    {"Escape", keys::Esc},
    {"Backspace", keys::Backspace},
    {"Tab", keys::Tab},
    {"ArrowUp", keys::Up},
    {"ArrowDown", keys::Down},
    {"ArrowLeft", keys::Left},
    {"ArrowRight", keys::Right},
    {"Home", keys::Home},
    {"End", keys::End},
    {"PageUp", keys::PgUp},
    {"PageDown", keys::PgDn},
    {"Insert", keys::Insert},
    {"Delete", keys::Delete},
    {"F1", keys::F1},
    {"F2", keys::F2},
    {"F3", keys::F3},
    {"F4", keys::F4},
    {"F5", keys::F5},
    {"F6", keys::F6},
    {"F7", keys::F7},
    {"F8", keys::F8},
    {"F9", keys::F9},
    {"F10", keys::F10},
    {"F11", keys::F11},
    {"F12", keys::F12},
}};

}  // namespace

std::optional<Key> KeyFromBrowser(std::string_view name, BrowserModifiers mods) {
  if (mods.ctrl || mods.alt || mods.meta || name.empty()) return std::nullopt;
  if (name == "Tab" && mods.shift) return keys::ShiftTab;
  for (const auto& [n, k] : kNamed) {
    if (n == name) return k;
  }
  // A typed character is a name of one code point; longer names ("Shift",
  // "CapsLock", "Unidentified") are keys of no PC meaning.
  Utf8Decoder decoder;
  std::optional<char32_t> cp;
  for (std::size_t i = 0; i < name.size(); ++i) {
    cp = decoder.Feed(static_cast<unsigned char>(name[i]));
    if (cp && i + 1 != name.size()) return std::nullopt;
  }
  if (!cp || *cp < 0x20 || *cp == 0x7F) return std::nullopt;
  const int ch = UnicodeToCp437(*cp);
  if (ch <= 0) return std::nullopt;
  return Key{static_cast<std::uint8_t>(ch), 0};
}

}  // namespace korvanda::platform
