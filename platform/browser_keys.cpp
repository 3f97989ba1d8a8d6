/*
 * Turns a browser's key name and modifier flags into a PC key, or nothing when no PC key matches.
 * Special keys come from a fixed table; what is left goes through KeysFromText and counts only
 * when the name is one UTF-8 character that gives exactly one key.
 */
#include "platform/browser_keys.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/screen_image.h"

namespace korvanda::platform {
namespace {

constexpr Key Scan(std::uint8_t s) { return Key{0, s}; }

constexpr std::array<std::pair<std::string_view, Key>, 26> kNamed{{
    {"Enter", keys::Enter},      {"Escape", keys::Esc},     {"Backspace", keys::Backspace},
    {"Tab", keys::Tab},          {"ArrowUp", keys::Up},     {"ArrowDown", keys::Down},
    {"ArrowLeft", keys::Left},   {"ArrowRight", keys::Right}, {"Home", keys::Home},
    {"End", keys::End},          {"PageUp", keys::PgUp},    {"PageDown", keys::PgDn},
    {"Insert", Scan(82)},        {"Delete", Scan(83)},      {"F1", keys::F1},
    {"F2", Scan(60)},            {"F3", Scan(61)},          {"F4", Scan(62)},
    {"F5", Scan(63)},            {"F6", Scan(64)},          {"F7", Scan(65)},
    {"F8", Scan(66)},            {"F9", Scan(67)},          {"F10", Scan(68)},
    {"F11", Scan(133)},          {"F12", Scan(134)},
}};

}  // namespace

std::optional<Key> KeyFromBrowser(std::string_view name, BrowserModifiers mods) {
  if (mods.ctrl || mods.alt || mods.meta || name.empty()) return std::nullopt;
  // Checked before the table, whose Tab entry takes no notice of Shift.
  if (name == "Tab" && mods.shift) return Scan(15);
  for (const auto& [n, k] : kNamed) {
    if (n == name) return k;
  }
  // A typed character is a name of one code point; longer names ("Shift",
  // "CapsLock", "Unidentified") are keys of no PC meaning.
  const std::vector<Key> typed = KeysFromText(std::string(name).c_str());
  const auto lead = static_cast<unsigned char>(name[0]);
  // Length of the UTF-8 sequence its first byte announces: 0xC3 gives 2. "Shift" starts with 0x53,
  // so 1 is expected against a size of 5 and the name is refused.
  const std::size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (name.size() != len || typed.size() != 1) return std::nullopt;
  return typed.front();
}

}  // namespace korvanda::platform
