/*
 * Runs KeyFromBrowser over one table of browser key names with modifiers, and compares each result
 * with the PC key expected, or with none.
 */
#include "host/web/browser_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace korvanda::host {
namespace {

struct Case {
  // UTF-8 bytes, either a key's name such as "Enter" or the one character typed; "ab" is neither,
  // so it must give no key.
  std::string name;
  BrowserModifiers mods;
  // nullopt means no key at all, unlike Key{0, 83}, a real key with character 0 and scan code 83.
  std::optional<machine::Key> want;
};

TEST(BrowserKeys, NamesAndTypedCharactersBecomePcKeys) {
  // Modifiers are set by position, shift first; the rows that set one of the other three expect no
  // key.
  const BrowserModifiers none{}, shift{true, false, false, false};
  const Case cases[] = {
      {"Enter", none, machine::keys::Enter},
      {"Escape", none, machine::keys::Esc},
      {"Backspace", none, machine::keys::Backspace},
      {" ", none, machine::keys::Space},
      {"Tab", none, machine::keys::Tab},
      {"Tab", shift, machine::Key{0, 15}},
      {"F1", none, machine::keys::F1},
      {"F10", none, machine::Key{0, 68}},
      {"F12", none, machine::Key{0, 134}},
      {"ArrowUp", none, machine::keys::Up},
      {"ArrowDown", none, machine::keys::Down},
      {"ArrowLeft", none, machine::keys::Left},
      {"ArrowRight", none, machine::keys::Right},
      {"PageUp", none, machine::keys::PgUp},
      {"PageDown", none, machine::keys::PgDn},
      {"Home", none, machine::keys::Home},
      {"End", none, machine::keys::End},
      {"Delete", none, machine::Key{0, 83}},
      {"7", none, machine::keys::Char('7')},
      {"p", none, machine::keys::Char('p')},
      {"P", shift, machine::keys::Char('P')},
      {"\xC3\xA9", none, machine::Key{0x82, 0}},  // é is 0x82 in code page 437
      // Keys of no PC meaning, and the browser's own combinations.
      {"Shift", shift, std::nullopt},
      {"Unidentified", none, std::nullopt},
      {"", none, std::nullopt},
      {"\xE2\x82\xAC", none, std::nullopt},  // € has no code page 437 place
      {"r", BrowserModifiers{false, true, false, false}, std::nullopt},
      {"F1", BrowserModifiers{false, false, true, false}, std::nullopt},
      {"c", BrowserModifiers{false, false, false, true}, std::nullopt},
      {"ab", none, std::nullopt},
  };
  for (const Case& c : cases) {
    // EXPECT lets later rows run after a mismatch, and the printed name tells which row failed.
    EXPECT_EQ(KeyFromBrowser(c.name, c.mods), c.want) << "key \"" << c.name << "\"";
  }
}

}  // namespace
}  // namespace korvanda::host
