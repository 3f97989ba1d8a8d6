#include <gtest/gtest.h>

#include <memory>
#include <numeric>

#include "data/tally.h"
#include "shell/menus.h"
#include "tests/support/harness.h"

namespace korvanda {
namespace {

using testing::ClassOf;

TEST(SubsetTable, EveryRowByCode) {
  // Machine from, to; set from, to; kind from, to; position from, to.
  const int expected[124][8] = {
      {1,3,1,6,0,0,1,5}, {1,3,1,6,1,5,1,5}, {1,3,1,6,0,5,1,5}, {1,3,1,6,0,0,1,1},
      {1,3,1,6,1,5,1,1}, {1,3,1,6,0,5,1,1}, {1,1,1,6,0,0,1,5}, {1,1,1,6,1,5,1,5},
      {1,1,1,6,0,5,1,5}, {1,1,1,1,0,5,1,5}, {1,1,1,1,0,5,1,1}, {1,1,2,2,0,5,1,5},
      {1,1,2,2,0,5,1,1}, {1,1,3,3,0,5,1,5}, {1,1,3,3,0,5,1,1}, {1,1,4,4,0,5,1,5},
      {1,1,4,4,0,5,1,1}, {1,1,5,5,0,5,1,5}, {1,1,5,5,0,5,1,1}, {2,2,1,6,0,0,1,5},
      {2,2,1,6,1,5,1,5}, {2,2,1,6,0,5,1,5}, {2,2,1,1,0,5,1,5}, {2,2,1,1,0,5,1,1},
      {2,2,2,2,0,5,1,5}, {2,2,2,2,0,5,1,1}, {2,2,3,3,0,5,1,5}, {2,2,3,3,0,5,1,1},
      {2,2,4,4,0,5,1,5}, {2,2,4,4,0,5,1,1}, {2,2,5,5,0,5,1,5}, {2,2,5,5,0,5,1,1},
      {3,3,1,6,0,0,1,5}, {3,3,1,6,1,5,1,5}, {3,3,1,6,0,5,1,5}, {3,3,1,1,0,5,1,5},
      {3,3,1,1,0,5,1,1}, {3,3,2,2,0,5,1,5}, {3,3,2,2,0,5,1,1}, {3,3,3,3,0,5,1,5},
      {3,3,3,3,0,5,1,1}, {3,3,4,4,0,5,1,5}, {3,3,4,4,0,5,1,1}, {3,3,5,5,0,5,1,5},
      {3,3,5,5,0,5,1,1}, {1,3,1,1,0,5,1,5}, {1,3,2,2,0,5,1,5}, {1,3,3,3,0,5,1,5},
      {1,3,4,4,0,5,1,5}, {1,3,5,5,0,5,1,5}, {1,3,1,1,0,5,1,1}, {1,3,2,2,0,5,1,1},
      {1,3,3,3,0,5,1,1}, {1,3,4,4,0,5,1,1}, {1,3,5,5,0,5,1,1}, {1,1,1,6,0,5,1,1},
      {2,2,1,6,0,5,1,1}, {3,3,1,6,0,5,1,1}, {1,3,1,1,0,0,1,5}, {1,3,1,1,1,5,1,5},
      {1,3,1,1,0,5,1,5}, {1,1,1,1,0,5,1,5}, {2,2,1,1,0,5,1,5}, {3,3,1,1,0,5,1,5},
      {1,3,1,1,0,5,1,1}, {1,3,2,2,0,0,1,5}, {1,3,2,2,1,5,1,5}, {1,3,2,2,0,5,1,5},
      {1,1,2,2,0,5,1,5}, {2,2,2,2,0,5,1,5}, {3,3,2,2,0,5,1,5}, {1,3,2,2,0,5,1,1},
      {1,3,3,3,0,0,1,5}, {1,3,3,3,1,5,1,5}, {1,3,3,3,0,5,1,5}, {1,1,3,3,0,5,1,5},
      {2,2,3,3,0,5,1,5}, {3,3,3,3,0,5,1,5}, {1,3,3,3,0,5,1,1}, {1,3,4,4,0,0,1,5},
      {1,3,4,4,1,5,1,5}, {1,3,4,4,0,5,1,5}, {1,1,4,4,0,5,1,5}, {2,2,4,4,0,5,1,5},
      {3,3,4,4,0,5,1,5}, {1,3,4,4,0,5,1,1}, {1,3,5,5,0,0,1,5}, {1,3,5,5,1,5,1,5},
      {1,3,5,5,0,5,1,5}, {1,1,5,5,0,5,1,5}, {2,2,5,5,0,5,1,5}, {3,3,5,5,0,5,1,5},
      {1,3,5,5,0,5,1,1}, {1,3,6,6,0,0,1,5}, {1,3,6,6,1,5,1,5}, {1,3,6,6,0,5,1,5},
      {1,1,6,6,0,5,1,5}, {2,2,6,6,0,5,1,5}, {3,3,6,6,0,5,1,5}, {1,3,6,6,0,5,1,1},
      {1,3,7,7,0,0,1,5}, {1,3,7,7,1,5,1,5}, {1,3,7,7,0,5,1,5}, {1,1,7,7,0,5,1,5},
      {2,2,7,7,0,5,1,5}, {3,3,7,7,0,5,1,5}, {1,3,7,7,0,5,1,1}, {1,3,8,8,0,0,1,5},
      {1,3,8,8,1,5,1,5}, {1,3,8,8,0,5,1,5}, {1,1,8,8,0,5,1,5}, {2,2,8,8,0,5,1,5},
      {3,3,8,8,0,5,1,5}, {1,3,8,8,0,5,1,1}, {1,3,9,9,0,0,1,5}, {1,3,9,9,1,5,1,5},
      {1,3,9,9,0,5,1,5}, {1,1,9,9,0,5,1,5}, {2,2,9,9,0,5,1,5}, {3,3,9,9,0,5,1,5},
      {1,3,9,9,0,5,1,1}, {1,1,1,6,0,0,1,1}, {2,2,1,6,0,0,1,1}, {3,3,1,6,0,0,1,1},
  };
  for (int code = 1; code <= 124; ++code) {
    const int* e = expected[code - 1];
    EXPECT_EQ(data::SubsetTable()[static_cast<std::size_t>(code)],
              (data::SubsetRow{e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7]}))
        << "code " << code;
  }
}

TEST(Tally, SumsTheRowsCellsPerNumber) {
  auto t = std::make_unique<data::DrawingCountTable>();
  t->Add(1, 1, 0, 1, 5);
  t->Add(3, 6, 5, 5, 5);
  t->Add(2, 2, 1, 1, 39);
  t->Add(2, 7, 0, 1, 1);  // set G: in no row that names sets A-F
  const data::NumberTally all = data::Tally(*t, data::SubsetRow{1, 3, 1, 6, 0, 5, 1, 5});
  EXPECT_EQ(all[5], 2);
  EXPECT_EQ(all[39], 1);
  EXPECT_EQ(all[1], 0);
  EXPECT_EQ(data::Tally(*t, data::SubsetRow{1, 3, 7, 7, 0, 0, 1, 1})[1], 1);
  // A range whose start is above its end adds nothing.
  EXPECT_EQ(data::Tally(*t, data::SubsetRow{3, 1, 1, 6, 0, 5, 1, 5})[5], 0);
  EXPECT_EQ(data::Tally(*t, data::SubsetRow{1, 3, 1, 6, 0, 5, 5, 1})[5], 0);
}

TEST(Tally, CountsPast32767AreAnOverflowNotAWrap) {
  auto t = std::make_unique<data::DrawingCountTable>();
  for (int i = 0; i < 20000; ++i) {
    t->Add(1, 1, 0, 1, 7);
    t->Add(2, 1, 0, 1, 7);
  }
  EXPECT_EQ(data::Tally(*t, data::SubsetRow{1, 1, 1, 6, 0, 5, 1, 5})[7], 20000);
  EXPECT_EQ(ClassOf([&] { data::Tally(*t, data::SubsetRow{1, 3, 1, 6, 0, 5, 1, 5}); }), 5);
  for (int i = 20000; i < 32767; ++i) t->Add(1, 1, 0, 1, 7);
  EXPECT_EQ(t->Count(1, 1, 0, 1, 7), 32767);
  EXPECT_EQ(ClassOf([&] { t->Add(1, 1, 0, 1, 7); }), 5);
}

// The program's drawing state and screen, the files in the harness folder.
struct TallyRun {
  TallyRun() {
    testing::WriteSampleFiles(h.dir);
    data::ConvertWinningFile(h.pc.files);
  }
  // Shows the menu and tallies its row `choice`, as the shell does.
  void Pick(shell::MenuTable table, int rows, int choice) {
    shell::ShowMenu(screen, table, rows);
    state.menu_choice = choice;
    data::TallySubset(screen, *drawing);
  }
  int Sum() const { return std::accumulate(drawing->tally.begin() + 1, drawing->tally.end(), 0); }

  testing::Harness h;
  shell::ShellState state;
  shell::Screen screen{h.pc, state};
  std::unique_ptr<data::DrawingData> drawing = std::make_unique<data::DrawingData>();
};

TEST(TallySubset, HeadingAndLoadingMessageOnTheTextScreen) {
  TallyRun r;
  r.Pick(shell::AnalysisMenuTable(), 9, 1);
  const std::string heading = r.state.current_menu[1].text;
  EXPECT_EQ(r.h.pc.display.mode(), platform::VideoMode::Text80x25);
  const int col = shell::CenteredColumn(static_cast<int>(heading.size()));
  EXPECT_EQ(r.h.Text(2, col, static_cast<int>(heading.size())), heading);
  EXPECT_EQ(r.h.Text(10, 1, 25), "Loading Data, Please Wait");
  EXPECT_EQ(r.h.At(10, 1).attr, 0x6E);   // yellow on brown
  EXPECT_EQ(r.h.At(10, 14).attr, 0xE1);  // blinking blue on brown
  EXPECT_EQ(r.h.At(10, 25).attr, 0xE1);
  EXPECT_EQ(r.h.At(1, 1).attr, 0x6E);
}

TEST(TallySubset, AnOddLengthHeadingRoundsToTheEvenColumn) {
  TallyRun r;
  r.Pick(shell::AnalysisMenuTable(), 9, 3);
  // 29 characters: (80 - 29) / 2 = 25.5 starts at 26.
  EXPECT_EQ(r.h.Text(2, 25, 31), " ALL WINNING AND TEST NUMBERS. ");
}

TEST(TallySubset, SubsetsOfTheSampleDays) {
  TallyRun r;
  // Code 1: both days' winning drawings (sets C and A), every ball.
  r.Pick(shell::AnalysisMenuTable(), 9, 1);
  ASSERT_EQ(r.state.current_menu[1].code, 1);
  EXPECT_EQ(r.Sum(), 10);
  EXPECT_EQ(r.drawing->tally[33], 1);
  const data::NumberTally winning = r.drawing->tally;
  r.Pick(shell::AnalysisMenuTable(), 9, 2);
  const data::NumberTally pretests = r.drawing->tally;
  EXPECT_EQ(r.Sum(), 15);
  r.Pick(shell::AnalysisMenuTable(), 9, 3);
  for (std::size_t n = 1; n <= 39; ++n) EXPECT_EQ(r.drawing->tally[n], winning[n] + pretests[n]) << n;
  // Code 4: first balls only, one per drawing.
  r.Pick(shell::AnalysisMenuTable(), 9, 4);
  EXPECT_EQ(r.Sum(), 2);
  EXPECT_EQ(r.drawing->tally[5], 1);
  EXPECT_EQ(r.drawing->tally[1], 1);
}

TEST(TallySubset, RowsWithoutACodeLeaveAnEmptyTally) {
  TallyRun r;
  r.Pick(shell::AnalysisMenuTable(), 9, 1);
  ASSERT_GT(r.Sum(), 0);
  r.Pick(shell::AnalysisMenuTable(), 9, 7);  // SELECT BALL SET DATA leads elsewhere: code 0
  EXPECT_EQ(r.Sum(), 0);
  r.state.menu_choice = 0;
  data::TallySubset(r.screen, *r.drawing);
  EXPECT_EQ(r.Sum(), 0);
}

TEST(TallySubset, LoadsOnTheFirstCallOnly) {
  TallyRun r;
  r.Pick(shell::AnalysisMenuTable(), 9, 1);
  EXPECT_TRUE(r.drawing->loaded);
  EXPECT_EQ(r.h.dir.Read("BALL_SET.DTA"), "C2   05 12 19 25 33\r\nC2   01 02 03 04 05\r\nA1   10 20 30 39 38\r\n");
  // Later tallies read neither file again.
  std::filesystem::remove(r.h.dir.path() / "PreDrova.TXT");
  std::filesystem::remove(r.h.dir.path() / "BALL_SET.DTA");
  r.Pick(shell::AnalysisMenuTable(), 9, 2);
  EXPECT_EQ(r.Sum(), 15);
  EXPECT_FALSE(std::filesystem::exists(r.h.dir.path() / "BALL_SET.DTA"));
}

TEST(TallySubset, AHelpRequestDuringTheLoadWaitsForTheNextKeyWait) {
  TallyRun r;
  r.h.pc.keyboard.set_help(platform::HelpKey::On);
  r.h.Keys({"F1", "x"});
  r.Pick(shell::AnalysisMenuTable(), 9, 3);
  EXPECT_TRUE(r.drawing->loaded);
  EXPECT_EQ(r.Sum(), 25);
  EXPECT_THROW(r.screen.WaitForKey(), platform::HelpRequested);
}

}  // namespace
}  // namespace korvanda
