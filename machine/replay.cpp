/*
 * Gives a replay its input and its output as plain values: an argument becomes a list of keys, and
 * a display becomes UTF-8 text. The dump is built in a fixed order from the display's state alone,
 * so equal screens give equal text.
 */
#include "machine/replay.h"

#include <array>
#include <cstdio>
#include <utility>

#include "machine/cp437.h"

namespace korvanda::machine {

std::vector<Key> KeysFromArgument(std::string_view arg) {
  static const std::array<std::pair<std::string_view, Key>, 14> kNames{{
      {"Enter", keys::Enter},
      {"Esc", keys::Esc},
      {"Space", keys::Space},
      {"Backspace", keys::Backspace},
      {"Tab", keys::Tab},
      {"F1", keys::F1},
      {"Up", keys::Up},
      {"Down", keys::Down},
      {"Left", keys::Left},
      {"Right", keys::Right},
      {"PgUp", keys::PgUp},
      {"PgDn", keys::PgDn},
      {"Home", keys::Home},
      {"End", keys::End},
  }};
  // Names match whole and by case: "Up" is the cursor key, while "up" types u and p. An empty
  // argument matches none and gives no keys.
  for (const auto& [name, key] : kNames) {
    if (arg == name) return {key};
  }
  std::vector<Key> out;
  for (char c : arg) out.push_back(keys::Char(c));
  return out;
}

std::string DumpScreen(const Display& display) {
  std::string out = ModeName(display.mode()) + "\n";
  const CursorState& c = display.cursor();
  out += "cursor " + std::to_string(c.row) + " " + std::to_string(c.col) + (c.visible ? " visible\n" : " hidden\n");
  for (int r = 1; r <= display.rows(); ++r) {
    for (int col = 1; col <= display.cols(); ++col) AppendUtf8(out, Cp437ToUnicode(display.cell(r, col).ch));
    out += '\n';
  }
  for (int r = 1; r <= display.rows(); ++r) {
    for (int col = 1; col <= display.cols(); ++col) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      const std::uint8_t a = display.cell(r, col).attr;
      // Two hex digits per cell, background half first: 0x1F prints as 1F, so an attribute row is
      // twice as wide as its text row.
      out += kHex[a >> 4];
      out += kHex[a & 15];
    }
    out += '\n';
  }
  if (display.graphics()) {
    for (const BannerText& b : display.banners()) {
      out += "banner " + std::to_string(b.x) + " " + std::to_string(b.y) + " " + std::to_string(b.xscale) + " " +
             std::to_string(b.yscale) + " " + Cp437ToUtf8(b.text) + "\n";
    }
  }
  return out;
}

}  // namespace korvanda::machine
