/*
 * Checks the five-number parser with plain strings and the entry screen with scripted keys,
 * comparing exact text in both. Each screen scenario gets a fresh ReportRig and a band on rows 10
 * to 12. Run tells how the script ended: true when the keys ran out while the entry was still
 * waiting, which leaves the prompt on screen to examine, and false when the entry returned. Entry
 * wraps the second case for tests that need only the result.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/reports/report_rig.h"

namespace korvanda {
namespace {

using testing::kYellowOnBrown;
using testing::ReportRig;

// The order of the refusals matters as much as their wording. A number out of range is named
// before the count is judged, so "1-2-3-4-5-99" complains of 99 and not of a sixth number. The
// reason quotes the piece as typed, "00" for instance, but duplicates are found by value.
TEST(ParseFiveNumbers, AcceptsFiveDifferentNumbersAsTypedAndSaysWhyNot) {
  struct Case {
    std::string reply;
    std::optional<std::string> pick;
    std::string why;
  };
  // 95 letters, 9 characters of pick and 96 letters make a 200-character reply; the last row of
  // the table has the same length, and there the 5 joins the nines after it to give 59.
  const std::string letters_around = std::string(95, 'q') + "1-2-3-4-5" + std::string(96, 'z');
  const Case cases[] = {
      {"1-2-3-4-5", "1 2 3 4 5  ", ""},
      {"1 2 3 4 5", "1 2 3 4 5  ", ""},
      {"1/2/3/4/5", "1 2 3 4 5  ", ""},
      {"1a2b3c4d5", "1 2 3 4 5  ", ""},
      {"01-02-03-04-05", "01 02 03 04 05  ", ""},
      {"123-4-5-6", "12 3 4 5 6  ", ""},
      {"3-12-19-27-35", "3 12 19 27 35  ", ""},
      {"39 38 37 36 1", "39 38 37 36 1  ", ""},
      {letters_around, "1 2 3 4 5  ", ""},
      {"5-05-6-7-8", std::nullopt, "5 is there twice"},  // one number, however written
      {"1-1-2-3-4", std::nullopt, "1 is there twice"},
      {"1-2-3-4", std::nullopt, "only 4 numbers"},
      {"7", std::nullopt, "only 1 number"},
      {"1-2-3-4-5-6", std::nullopt, "more than 5 numbers"},
      {"1-2-3-4-5-99", std::nullopt, "99 is not between 1 and 39"},
      {"0-1-2-3-4", std::nullopt, "0 is not between 1 and 39"},
      {"5-12-19-25-40", std::nullopt, "40 is not between 1 and 39"},
      {"00-1-2-3-4", std::nullopt, "00 is not between 1 and 39"},
      {"1-2-3-4-5-0", std::nullopt, "0 is not between 1 and 39"},
      {"abcde", std::nullopt, "no numbers"},
      {"---", std::nullopt, "no numbers"},
      {"123", std::nullopt, "only 2 numbers"},  // 12 and 3
      {std::string(200, '7'), std::nullopt, "77 is not between 1 and 39"},
      {"1-2-3-4-5" + std::string(191, '9'), std::nullopt, "59 is not between 1 and 39"},
  };
  for (const Case& c : cases) {
    const reports::PickReply got = reports::ParseFiveNumbers(c.reply);
    EXPECT_EQ(got.pick, c.pick) << c.reply;
    EXPECT_EQ(got.why, c.why) << c.reply;
  }
}

TEST(EnterFiveNumbers, PromptsInsideTheCallersBand) {
  ReportRig rig;
  for (int row = 1; row <= 25; ++row) {
    rig.pc().console.Locate(row, 1);
    rig.pc().console.Print(std::string(80, '#'));
  }
  rig.pc().console.SetBand(10, 12);
  // The script has no Enter, so Run stops with the reply half typed and the cursor still behind
  // it.
  ASSERT_TRUE(rig.Run([&] { reports::EnterFiveNumbers(rig.screen); }, {"1-2"}));
  EXPECT_EQ(rig.h.Row(10), testing::Laid({{1, "Enter five numbers between 1 and 39 seperated by dashes"}}));
  EXPECT_EQ(rig.h.Row(11), testing::Laid({{1, "or just press Enter to use Winning Numbers List. 1-2"}}));
  EXPECT_EQ(rig.h.Row(12), std::string(80, ' '));
  EXPECT_EQ(rig.pc().console.row(), 11);
  // The prompt's second line takes 49 columns with its closing blank, "1-2" fills 50 to 52, and
  // the cursor waits at 53.
  EXPECT_EQ(rig.pc().console.col(), 53);
  for (int row : {1, 9, 13, 25}) EXPECT_EQ(rig.h.Row(row), std::string(80, '#')) << row;
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(rig.h.At(11, col).attr, kYellowOnBrown);
}

// Runs the entry to its end and returns the pick, "" for Enter alone, or "left" when it gave no
// value. "unset" comes back only if the call never returned, and then the EXPECT_FALSE fails as
// well.
std::string Entry(ReportRig& rig, std::initializer_list<std::string_view> keys) {
  rig.pc().console.SetBand(10, 12);
  std::string result = "unset";
  EXPECT_FALSE(rig.Run([&] { result = reports::EnterFiveNumbers(rig.screen).value_or("left"); }, keys));
  return result;
}

TEST(EnterFiveNumbers, ReturnsThePickOrEmptyForEnter) {
  ReportRig a;
  // Blanks around the reply vanish, but the zero of "01" is kept in the pick.
  EXPECT_EQ(Entry(a, {"  01-2-3-4-39 ", "Enter"}), "01 2 3 4 39  ");
  ReportRig b;
  EXPECT_EQ(Entry(b, {"Enter"}), "");
  ReportRig c;
  EXPECT_EQ(Entry(c, {"    ", "Enter"}), "");  // blanks alone: the reply is empty
  ReportRig d;
  EXPECT_EQ(Entry(d, {"Backspace", "Backspace", "Enter"}), "");
}

// The reason takes the band's first row and pushes both prompt lines down by one, filling all
// three rows. Run gives true here because the entry is asking again when the keys end.
TEST(EnterFiveNumbers, ARefusedReplyClearsTheBandAndAsksAgainWithItsReason) {
  struct Case {
    std::string_view reply;
    std::string_view why;
  };
  for (const Case& c : {Case{"1-2-3-4", "only 4 numbers."}, Case{"1-1-2-3-4", "1 is there twice."},
                        Case{"5-05-6-7-8", "5 is there twice."}, Case{"1-2-3-4-40", "40 is not between 1 and 39."},
                        Case{"1-2-3-4-5-6", "more than 5 numbers."}, Case{"abc", "no numbers."}}) {
    ReportRig rig;
    rig.pc().console.SetBand(10, 12);
    ASSERT_TRUE(rig.Run([&] { reports::EnterFiveNumbers(rig.screen); }, {c.reply, "Enter"}));
    EXPECT_EQ(rig.h.Row(10), testing::Laid({{1, std::string(c.why)}})) << c.reply;
    EXPECT_EQ(rig.h.Row(11), testing::Laid({{1, "Enter five numbers between 1 and 39 seperated by dashes"}}))
        << c.reply;
    EXPECT_EQ(rig.h.Row(12), testing::Laid({{1, "or just press Enter to use Winning Numbers List. "}})) << c.reply;
  }
  ReportRig rig;
  // Two refusals in a row, one for the range and one for no numbers, must not spoil the good reply
  // that follows.
  EXPECT_EQ(Entry(rig, {"1-2-3-4-40", "Enter", "x", "Enter", "5-6-7-8-9", "Enter"}), "5 6 7 8 9  ");
}

// Esc has two meanings: with text typed it empties the reply and stays at the prompt, and with
// nothing typed it leaves. A script that has typed something therefore needs it twice, unless a
// refusal has already brought up an empty prompt.
TEST(EnterFiveNumbers, EscLeavesAtAnEmptyPromptAndWipesTypedText) {
  ReportRig a;
  EXPECT_EQ(Entry(a, {"Esc"}), "left");
  ReportRig b;
  EXPECT_EQ(Entry(b, {"1-2", "Esc", "3-4-5-6-7", "Enter"}), "3 4 5 6 7  ");
  ReportRig c;
  EXPECT_EQ(Entry(c, {"1-2", "Esc", "Esc"}), "left");
  ReportRig d;  // after a refusal, too
  EXPECT_EQ(Entry(d, {"1-2", "Enter", "Esc"}), "left");
}

TEST(EnterFiveNumbers, ACommaIsASecondFieldAndTheReaderSaysRedoFromStart) {
  ReportRig rig;
  rig.pc().console.SetBand(10, 12);
  ASSERT_TRUE(rig.Run([&] { reports::EnterFiveNumbers(rig.screen); }, {"1,2,3,4,5", "Enter"}));
  // The reply is turned down before the parser can give a reason. Only the second prompt line is
  // printed again, and that needs a fourth row, so the band has scrolled up by one and lost its
  // first line.
  EXPECT_EQ(rig.h.Row(10), testing::Laid({{1, "or just press Enter to use Winning Numbers List. 1,2,3,4,5"}}));
  EXPECT_EQ(rig.h.Row(11), testing::Laid({{1, "Redo from start"}}));
  EXPECT_EQ(rig.h.Row(12), testing::Laid({{1, "or just press Enter to use Winning Numbers List. "}}));
  ReportRig again;
  EXPECT_EQ(Entry(again, {"1-2,3", "Enter", "Enter"}), "");
}

TEST(EnterFiveNumbers, ALongReplyStaysInsideTheBand) {
  ReportRig rig;
  rig.pc().console.SetBand(10, 12);
  // With the 49 columns of prompt before it, this 200-character reply needs 249 cells, more than
  // the 240 of the whole band. The text has to scroll within rows 10 to 12, and the pick in its
  // middle must still be read.
  const std::string reply = std::string(100, 'x') + "9-8-7-6-5" + std::string(91, 'x');
  std::string result;
  ASSERT_FALSE(rig.Run([&] { result = reports::EnterFiveNumbers(rig.screen).value_or("left"); }, {reply, "Enter"}));
  EXPECT_EQ(result, "9 8 7 6 5  ");
  for (int row : {1, 2, 9, 13, 24, 25}) EXPECT_EQ(rig.h.Row(row), std::string(80, ' ')) << row;
}

TEST(EnterFiveNumbers, F1AtTheEntryAsksForHelp) {
  ReportRig rig;
  rig.pc().keyboard.set_help(machine::HelpKey::On);
  rig.pc().console.SetBand(10, 12);
  // With the help key on, F1 ends the entry by an exception that passes through Run, so the Enter
  // queued after it is not used.
  EXPECT_THROW(rig.Run([&] { reports::EnterFiveNumbers(rig.screen); }, {"1-2", "F1", "Enter"}), machine::HelpRequested);
}

}  // namespace
}  // namespace korvanda
