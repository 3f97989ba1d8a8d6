/*
 * Checks how a typed reply becomes a pick of five numbers, first through the parser alone and then
 * through the prompt, with keys fed to a rig. The rig's Run gives true when the prompt is still
 * waiting after the last key, which is when the tests look at the screen, and false when the
 * prompt has returned a result. The prompt draws in whatever band its caller has set, so the tests
 * set rows 10 to 12 before they run it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/reports/report_rig.h"

namespace korvanda {
namespace {

using testing::kYellowOnBrown;
using testing::ReportRig;

// Any character that is not a digit ends a number, and so does a second digit: "123-4-5-6" reads
// as 12, 3, 4, 5, 6. Repeats are judged by the text typed, so 5 and 05 may stand together while 1
// and 1 may not. One number outside 1 to 39 refuses the whole reply, even as a sixth.
TEST(ParseFiveNumbers, AcceptsFiveDistinctNumbersAsTyped) {
  struct Case {
    std::string reply;
    std::optional<std::string> pick;
  };
  // The letters bring the reply to 200 characters, as long as the two long replies refused below.
  const std::string letters_around = std::string(95, 'q') + "1-2-3-4-5" + std::string(96, 'z');
  const Case cases[] = {
      {"1-2-3-4-5", "1 2 3 4 5  "},
      {"1 2 3 4 5", "1 2 3 4 5  "},
      {"1/2/3/4/5", "1 2 3 4 5  "},
      {"1a2b3c4d5", "1 2 3 4 5  "},
      {"01-02-03-04-05", "01 02 03 04 05  "},
      {"5-05-6-7-8", "5 05 6 7 8  "},
      {"123-4-5-6", "12 3 4 5 6  "},
      {"3-12-19-27-35", "3 12 19 27 35  "},
      {"39 38 37 36 1", "39 38 37 36 1  "},
      {letters_around, "1 2 3 4 5  "},
      {"1-1-2-3-4", std::nullopt},     // repeat
      {"1-2-3-4", std::nullopt},       // four
      {"1-2-3-4-5-6", std::nullopt},   // six
      {"1-2-3-4-5-99", std::nullopt},  // a sixth out of range
      {"0-1-2-3-4", std::nullopt},
      {"1-2-3-4-40", std::nullopt},
      {"00-1-2-3-4", std::nullopt},
      {"1-2-3-4-5-0", std::nullopt},
      {"abcde", std::nullopt},  // letters only
      {"---", std::nullopt},    // separators only
      {"123", std::nullopt},    // 12 and 3: two numbers
      {std::string(200, '7'), std::nullopt},
      {"1-2-3-4-5" + std::string(191, '9'), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reports::ParseFiveNumbers(c.reply), c.pick) << c.reply;
  }
}

TEST(EnterFiveNumbers, PromptsInsideTheCallersBand) {
  ReportRig rig;
  // Every row is filled first, so that a write or a scroll outside the band would show.
  for (int row = 1; row <= 25; ++row) {
    rig.pc().console.Locate(row, 1);
    rig.pc().console.Print(std::string(80, '#'));
  }
  rig.pc().console.SetBand(10, 12);
  ASSERT_TRUE(rig.Run([&] { reports::EnterFiveNumbers(rig.screen); }, {"1-2"}));
  EXPECT_EQ(rig.h.Row(10), testing::Laid({{1, "Enter five numbers between 1 and 39 seperated by dashes"}}));
  EXPECT_EQ(rig.h.Row(11), testing::Laid({{1, "or just press Enter to use Winning Numbers List. 1-2"}}));
  EXPECT_EQ(rig.h.Row(12), std::string(80, ' '));
  EXPECT_EQ(rig.pc().console.row(), 11);
  // The prompt line takes 49 columns and the typed "1-2" three more, which leaves the cursor at
  // 53.
  EXPECT_EQ(rig.pc().console.col(), 53);
  for (int row : {1, 9, 13, 25}) EXPECT_EQ(rig.h.Row(row), std::string(80, '#')) << row;
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(rig.h.At(11, col).attr, kYellowOnBrown);
}

std::string Entry(ReportRig& rig, std::initializer_list<std::string_view> keys) {
  rig.pc().console.SetBand(10, 12);
  // An empty string is a real answer here, so the starting value has to differ from it to show
  // that the prompt returned.
  std::string result = "unset";
  EXPECT_FALSE(rig.Run([&] { result = reports::EnterFiveNumbers(rig.screen); }, keys));
  return result;
}

TEST(EnterFiveNumbers, ReturnsThePickOrEmptyForEnter) {
  ReportRig a;
  EXPECT_EQ(Entry(a, {"  01-2-3-4-39 ", "Enter"}), "01 2 3 4 39  ");
  ReportRig b;
  EXPECT_EQ(Entry(b, {"Enter"}), "");
  ReportRig c;
  EXPECT_EQ(Entry(c, {"    ", "Enter"}), "");  // blanks alone: the reply is empty
  ReportRig d;
  // Backspace on an empty reply has nothing to erase and leaves the reply empty.
  EXPECT_EQ(Entry(d, {"Backspace", "Backspace", "Enter"}), "");
}

TEST(EnterFiveNumbers, ARefusedReplyClearsTheBandAndAsksAgainWithoutAWord) {
  for (std::string_view bad : {"1-2-3-4", "1-1-2-3-4", "0-1-2-3-4", "1-2-3-4-40", "1-2-3-4-5-6", "abc", "---", "123"}) {
    ReportRig rig;
    rig.pc().console.SetBand(10, 12);
    // The keys run out at the second prompt, so the rows below show what a refusal leaves behind:
    // the two prompt lines and none of the refused text.
    ASSERT_TRUE(rig.Run([&] { reports::EnterFiveNumbers(rig.screen); }, {bad, "Enter"}));
    EXPECT_EQ(rig.h.Row(10), testing::Laid({{1, "Enter five numbers between 1 and 39 seperated by dashes"}})) << bad;
    EXPECT_EQ(rig.h.Row(11), testing::Laid({{1, "or just press Enter to use Winning Numbers List. "}})) << bad;
    EXPECT_EQ(rig.h.Row(12), std::string(80, ' ')) << bad;
  }
  ReportRig rig;
  EXPECT_EQ(Entry(rig, {"1-2-3-4-40", "Enter", "x", "Enter", "5-6-7-8-9", "Enter"}), "5 6 7 8 9  ");
}

TEST(EnterFiveNumbers, ACommaIsASecondFieldAndTheReaderSaysRedoFromStart) {
  ReportRig rig;
  rig.pc().console.SetBand(10, 12);
  ASSERT_TRUE(rig.Run([&] { reports::EnterFiveNumbers(rig.screen); }, {"1,2,3,4,5", "Enter"}));
  // The band has three rows, and the message and the repeated prompt need two more lines than are
  // left. The first prompt line scrolls off, and the band is not cleared as it is after a refused
  // pick.
  EXPECT_EQ(rig.h.Row(10), testing::Laid({{1, "or just press Enter to use Winning Numbers List. 1,2,3,4,5"}}));
  EXPECT_EQ(rig.h.Row(11), testing::Laid({{1, "Redo from start"}}));
  EXPECT_EQ(rig.h.Row(12), testing::Laid({{1, "or just press Enter to use Winning Numbers List. "}}));
  ReportRig again;
  EXPECT_EQ(Entry(again, {"1-2,3", "Enter", "Enter"}), "");
}

TEST(EnterFiveNumbers, ALongReplyStaysInsideTheBand) {
  ReportRig rig;
  rig.pc().console.SetBand(10, 12);
  // With the 49 columns of the prompt these 200 characters need four rows, one more than the band
  // has, so the band must scroll while the reply is still read whole.
  const std::string reply = std::string(100, 'x') + "9-8-7-6-5" + std::string(91, 'x');
  std::string result;
  ASSERT_FALSE(rig.Run([&] { result = reports::EnterFiveNumbers(rig.screen); }, {reply, "Enter"}));
  EXPECT_EQ(result, "9 8 7 6 5  ");
  for (int row : {1, 2, 9, 13, 24, 25}) EXPECT_EQ(rig.h.Row(row), std::string(80, ' ')) << row;
}

TEST(EnterFiveNumbers, F1AtTheEntryAsksForHelp) {
  ReportRig rig;
  rig.pc().keyboard.set_help(platform::HelpKey::On);
  rig.pc().console.SetBand(10, 12);
  // The request leaves the prompt as an exception and passes through Run, so the half-typed reply
  // is dropped and the Enter after F1 is not reached.
  EXPECT_THROW(rig.Run([&] { reports::EnterFiveNumbers(rig.screen); }, {"1-2", "F1", "Enter"}),
               platform::HelpRequested);
}

}  // namespace
}  // namespace korvanda
