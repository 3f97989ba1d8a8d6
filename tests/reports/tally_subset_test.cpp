/*
 * Checks how a chosen menu row becomes a tally of ball numbers, and what the screen shows
 * meanwhile. The rig prepares sample files, shows a menu, sets the choice in the shared program
 * state and runs the tally, whose counts are then read from the drawing store. The store loads its
 * data on the first tally and reuses it, so several picks in one test work on the same drawings.
 */
#include <gtest/gtest.h>

#include <memory>
#include <numeric>

#include "data/drawing_store.h"
#include "reports/data_load.h"
#include "tests/support/harness.h"
#include "ui/menus.h"

namespace korvanda {
namespace {

using testing::ClassOf;

// The program's drawing state and screen, the files in the harness folder.
struct TallyRun {
  // The store already exists when this body runs, but it reads nothing until the first tally, so
  // writing and converting the files here is early enough.
  TallyRun() {
    testing::WriteSampleFiles(h.dir);
    data::ConvertWinningFile(h.pc.files);
  }
  // Shows the menu and tallies its row `choice`, as the shell does.
  void Pick(ui::MenuTable table, int rows, int choice) {
    // The choice is set after the menu is shown and before the tally, which takes its row from the
    // state.
    ui::ShowMenu(screen, table, rows);
    state.menu_choice = choice;
    reports::TallySubset(screen, *drawing);
  }
  // Counts are indexed by ball number, so the sum starts at 1 and leaves out index 0.
  int Sum() const { return std::accumulate(drawing->tally().begin() + 1, drawing->tally().end(), 0); }

  testing::Harness h;
  ui::ProgramState state;
  ui::Screen screen{h.pc, state};
  std::unique_ptr<data::DrawingStore> drawing = std::make_unique<data::DrawingStore>(h.pc.files);
};

TEST(TallySubset, HeadingAndLoadingMessageOnTheTextScreen) {
  TallyRun r;
  r.Pick(ui::AnalysisMenuTable(), 9, 1);
  const std::string heading = r.state.current_menu[1].text;
  EXPECT_EQ(r.h.pc.display.mode(), machine::VideoMode::Text80x25);
  const int col = ui::CenteredColumn(static_cast<int>(heading.size()));
  EXPECT_EQ(r.h.Text(2, col, static_cast<int>(heading.size())), heading);
  EXPECT_EQ(r.h.Text(10, 1, 25), "Loading Data, Please Wait");
  EXPECT_EQ(r.h.At(10, 1).attr, 0x6E);   // yellow on brown
  // 0xE1 is the blink bit 0x80 plus background 6 and foreground 1. Column 14 is the blank after
  // "Loading Data,", where the second colour begins.
  EXPECT_EQ(r.h.At(10, 14).attr, 0xE1);  // blinking blue on brown
  EXPECT_EQ(r.h.At(10, 25).attr, 0xE1);
  EXPECT_EQ(r.h.At(1, 1).attr, 0x6E);
}

TEST(TallySubset, AnOddLengthHeadingRoundsToTheEvenColumn) {
  TallyRun r;
  r.Pick(ui::AnalysisMenuTable(), 9, 3);
  // 29 characters: (80 - 29) / 2 = 25.5 starts at 26.
  EXPECT_EQ(r.h.Text(2, 25, 31), " ALL WINNING AND TEST NUMBERS. ");
}

TEST(TallySubset, SubsetsOfTheSampleDays) {
  TallyRun r;
  // Code 1: both days' winning drawings (sets C and A), every ball.
  r.Pick(ui::AnalysisMenuTable(), 9, 1);
  ASSERT_EQ(r.state.current_menu[1].code, 1);
  // Two drawings of five balls each.
  EXPECT_EQ(r.Sum(), 10);
  EXPECT_EQ(r.drawing->tally()[33], 1);
  // Kept as a copy, since the next Pick tallies into the same store.
  const data::NumberTally winning = r.drawing->tally();
  r.Pick(ui::AnalysisMenuTable(), 9, 2);
  const data::NumberTally pretests = r.drawing->tally();
  EXPECT_EQ(r.Sum(), 15);
  r.Pick(ui::AnalysisMenuTable(), 9, 3);
  for (std::size_t n = 1; n <= 39; ++n) EXPECT_EQ(r.drawing->tally()[n], winning[n] + pretests[n]) << n;
  // Code 4: first balls only, one per drawing.
  r.Pick(ui::AnalysisMenuTable(), 9, 4);
  // One first ball from each of the two drawings: 5 and 1.
  EXPECT_EQ(r.Sum(), 2);
  EXPECT_EQ(r.drawing->tally()[5], 1);
  EXPECT_EQ(r.drawing->tally()[1], 1);
}

TEST(TallySubset, RowsWithoutACodeLeaveAnEmptyTally) {
  TallyRun r;
  r.Pick(ui::AnalysisMenuTable(), 9, 1);
  // The tally must hold something first, or the zero below would not show that the old counts were
  // cleared.
  ASSERT_GT(r.Sum(), 0);
  r.Pick(ui::AnalysisMenuTable(), 9, 7);  // SELECT BALL SET DATA leads elsewhere: code 0
  EXPECT_EQ(r.Sum(), 0);
  r.state.menu_choice = 0;
  reports::TallySubset(r.screen, *r.drawing);
  EXPECT_EQ(r.Sum(), 0);
}

TEST(TallySubset, LoadsOnTheFirstCallOnly) {
  TallyRun r;
  r.Pick(ui::AnalysisMenuTable(), 9, 1);
  EXPECT_TRUE(r.drawing->loaded());
  EXPECT_EQ(r.h.dir.Read("BALL_SET.DTA"), "C2   05 12 19 25 33\r\nC2   01 02 03 04 05\r\nA1   10 20 30 39 38\r\n");
  // Later tallies read neither file again.
  std::filesystem::remove(r.h.dir.path() / "PreDrova.TXT");
  // With both files gone, a correct second tally can only come from what the store holds; the
  // check at the end shows that the file was not written again either.
  std::filesystem::remove(r.h.dir.path() / "BALL_SET.DTA");
  r.Pick(ui::AnalysisMenuTable(), 9, 2);
  EXPECT_EQ(r.Sum(), 15);
  EXPECT_FALSE(std::filesystem::exists(r.h.dir.path() / "BALL_SET.DTA"));
}

TEST(TallySubset, AHelpRequestDuringTheLoadWaitsForTheNextKeyWait) {
  TallyRun r;
  r.h.pc.keyboard.set_help(machine::HelpKey::On);
  r.h.Keys({"F1", "x"});
  r.Pick(ui::AnalysisMenuTable(), 9, 3);
  EXPECT_TRUE(r.drawing->loaded());
  // The 10 winning balls plus the 15 of row 2, so the waiting F1 did not cut the load short.
  EXPECT_EQ(r.Sum(), 25);
  // F1 is still first in the queue, ahead of "x", so this wait raises the help request.
  EXPECT_THROW(r.screen.WaitForKey(), machine::HelpRequested);
}

}  // namespace
}  // namespace korvanda
