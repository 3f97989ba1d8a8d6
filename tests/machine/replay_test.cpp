/*
 * Checks how a key argument turns into key presses and how a text screen is dumped: mode line,
 * cursor line, 25 rows of characters, then the attributes.
 */
#include <gtest/gtest.h>

#include "machine/replay.h"
#include "tests/support/harness.h"

namespace korvanda {
namespace {

namespace keys = machine::keys;

TEST(Replay, KeyArgumentsAreNamesCharactersOrTypedText) {
  using V = std::vector<machine::Key>;
  EXPECT_EQ(machine::KeysFromArgument("Enter"), V{keys::Enter});
  EXPECT_EQ(machine::KeysFromArgument("PgDn"), V{keys::PgDn});
  EXPECT_EQ(machine::KeysFromArgument("F1"), V{keys::F1});
  EXPECT_EQ(machine::KeysFromArgument("5"), V{keys::Char('5')});
  EXPECT_EQ(machine::KeysFromArgument("1-2"), (V{keys::Char('1'), keys::Char('-'), keys::Char('2')}));
}

TEST(Replay, DumpHasModeCursorCharactersAndAttributes) {
  testing::Harness h;
  h.pc.console.SetColors(14, 6);
  h.pc.console.Locate(1, 1);
  // Two box characters of one byte each; the dump gives them as UTF-8, three bytes each, hence the
  // 6 below.
  h.pc.console.Print("\xC9\xCD");
  const std::string dump = machine::DumpScreen(h.pc.display);
  std::istringstream in(dump);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "mode text 80x25");
  std::getline(in, line);
  EXPECT_EQ(line, "cursor 1 3 visible");
  std::getline(in, line);
  EXPECT_EQ(line.substr(0, 6), "╔═");
  // Skips rows 2 to 25, so the next line read holds the attributes of row 1.
  for (int i = 0; i < 24; ++i) std::getline(in, line);
  std::getline(in, line);
  // Two hex digits per cell, background first: 6E is 14 on 6, and the untouched third cell is 07.
  EXPECT_EQ(line.substr(0, 6), "6E6E07");
  EXPECT_EQ(line.size(), 160u);
}

}  // namespace
}  // namespace korvanda
