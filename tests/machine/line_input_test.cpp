/*
 * Tests the line editor that reads a typed line at the cursor, checking both the string it returns
 * and the cells it leaves on the screen. The two must agree even after the text has wrapped or the
 * band has scrolled, because Backspace has to find the cell of the character it removes. Keys are
 * queued before the call, since ReadLine takes them until Enter.
 */
#include <gtest/gtest.h>

#include "machine/failure.h"
#include "machine/line_input.h"
#include "tests/support/harness.h"

namespace korvanda {
namespace {

using machine::ReadLine;
using testing::Harness;

std::string Read(Harness& h, std::string_view prompt = "? ") { return ReadLine(h.pc.console, h.pc.keyboard, prompt); }

TEST(LineInput, EchoesAfterThePromptAndEndsTheLineAtEnter) {
  Harness h;
  h.pc.console.SetColors(14, 6);
  h.pc.console.Locate(11, 1);
  h.Keys({"1-2 x", "Enter"});
  EXPECT_EQ(Read(h, "Pick: "), "1-2 x");
  EXPECT_EQ(h.Text(11, 1, 12), "Pick: 1-2 x ");
  // The prompt fills columns 1 to 6, so column 8 is the second typed character. It shows that the
  // echo uses the console's colours.
  EXPECT_EQ(h.At(11, 8).attr, 0x6E);
  EXPECT_EQ(h.pc.console.row(), 12);
  EXPECT_EQ(h.pc.console.col(), 1);
}

TEST(LineInput, BackspaceTakesBackTheLastCharacterAndNothingAtTheStart) {
  Harness h;
  // The first two Backspaces meet an empty line and must spare the prompt. Then "12" loses its 2
  // and gains a 3.
  h.Keys({"Backspace", "Backspace", "12", "Backspace", "3", "Enter"});
  EXPECT_EQ(Read(h), "13");
  EXPECT_EQ(h.Text(1, 1, 5), "? 13 ");

  Harness erased;
  // Three Backspaces for two characters: the spare one must not eat into the prompt.
  erased.Keys({"ab", "Backspace", "Backspace", "Backspace", "Enter"});
  EXPECT_EQ(Read(erased), "");
  EXPECT_EQ(erased.Text(1, 1, 4), "?   ");
}

TEST(LineInput, BackspaceFollowsTheTextBackOverTheLineWrap) {
  Harness h;
  h.pc.console.Locate(5, 75);
  h.Keys({"abcdefgh", "Backspace", "Backspace", "Backspace", "Backspace", "Enter"});
  // Prompt "? " takes 75-76; a-d fill 77-80, e-h wrap to row 6.
  EXPECT_EQ(Read(h), "abcd");
  EXPECT_EQ(h.Text(5, 75, 6), "? abcd");
  EXPECT_EQ(h.Text(6, 1, 4), "    ");
  h.Keys({"Backspace", "Z", "Enter"});
  h.pc.console.Locate(5, 75);
  EXPECT_EQ(Read(h), "Z");
}

TEST(LineInput, ScrollingTheBandKeepsBackspaceOnTheRightCell) {
  Harness h;
  h.pc.console.SetBand(10, 12);
  // The text is longer than a screen row by far, so the place where typing began moves up while
  // keys still come in.
  const std::string long_text(200, '7');
  h.Keys({long_text, "Backspace", "Enter"});
  EXPECT_EQ(Read(h, std::string(49, '>')), std::string(199, '7'));
  // 49 + 200 cells from row 10 fill the band and scroll it once, the Enter's
  // line end once more: the last 9 typed are on row 11, the 9th taken back.
  for (int row = 1; row <= 9; ++row) EXPECT_EQ(h.Row(row), std::string(80, ' ')) << row;
  for (int row = 13; row <= 25; ++row) EXPECT_EQ(h.Row(row), std::string(80, ' ')) << row;
  EXPECT_EQ(h.Row(10), std::string(80, '7'));
  EXPECT_EQ(h.Text(11, 1, 10), "77777777  ");
}

TEST(LineInput, KeysPastTheLongestLineAreIgnored) {
  Harness h;
  h.pc.console.SetBand(1, 25);
  // Keys beyond the limit are dropped, yet Enter still ends the line.
  h.Keys({std::string(300, '5'), "Enter"});
  EXPECT_EQ(Read(h, ""), std::string(machine::kLineInputMaxLength, '5'));
}

TEST(LineInput, FunctionKeysDoNothingAndEscWipesTheLine) {
  Harness h;
  // The first four keys after "ab" add no characters and do not move the cursor. Esc empties the
  // line without ending it, so "cd" starts again right after the prompt.
  h.Keys({"ab", "Left", "Up", "Home", "Tab", "Esc", "cd", "Enter"});
  EXPECT_EQ(Read(h), "cd");
  EXPECT_EQ(h.Text(1, 1, 6), "? cd  ");
}

TEST(LineInput, ALatchedHelpRequestActsAtTheField) {
  Harness h;
  h.pc.keyboard.set_help(machine::HelpKey::On);
  // With help on, F1 breaks off the reading and no line is returned. With Ignore below, the same
  // keys give "12": F1 adds nothing to the text.
  h.Keys({"1", "F1", "2", "Enter"});
  EXPECT_THROW(Read(h), machine::HelpRequested);

  Harness ignoring;
  ignoring.pc.keyboard.set_help(machine::HelpKey::On);
  ignoring.Keys({"1", "F1", "2", "Enter"});
  EXPECT_EQ(ReadLine(ignoring.pc.console, ignoring.pc.keyboard, "", machine::HelpAction::Ignore), "12");
}

}  // namespace
}  // namespace korvanda
