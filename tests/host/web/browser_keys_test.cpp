#include "host/web/browser_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace korvanda::platform {
namespace {

struct Case {
  std::string name;
  BrowserModifiers mods;
  std::optional<Key> want;
};

TEST(BrowserKeys, NamesAndTypedCharactersBecomePcKeys) {
  const BrowserModifiers none{}, shift{true, false, false, false};
  const Case cases[] = {
      {"Enter", none, keys::Enter},
      {"Escape", none, keys::Esc},
      {"Backspace", none, keys::Backspace},
      {" ", none, keys::Space},
      {"Tab", none, keys::Tab},
      {"Tab", shift, Key{0, 15}},
      {"F1", none, keys::F1},
      {"F10", none, Key{0, 68}},
      {"F12", none, Key{0, 134}},
      {"ArrowUp", none, keys::Up},
      {"ArrowDown", none, keys::Down},
      {"ArrowLeft", none, keys::Left},
      {"ArrowRight", none, keys::Right},
      {"PageUp", none, keys::PgUp},
      {"PageDown", none, keys::PgDn},
      {"Home", none, keys::Home},
      {"End", none, keys::End},
      {"Delete", none, Key{0, 83}},
      {"7", none, keys::Char('7')},
      {"p", none, keys::Char('p')},
      {"P", shift, keys::Char('P')},
      {"\xC3\xA9", none, Key{0x82, 0}},  // é is 0x82 in code page 437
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
    EXPECT_EQ(KeyFromBrowser(c.name, c.mods), c.want) << "key \"" << c.name << "\"";
  }
}

}  // namespace
}  // namespace korvanda::platform
