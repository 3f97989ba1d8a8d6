/*
 * Checks the screen helpers for centring, the program's heading and reading a key. Each test that
 * needs a screen builds one on a fresh harness with its own ProgramState, calls a helper, then
 * reads the result from the display cells, the console cursor or the state.
 */
#include <gtest/gtest.h>

#include "ui/screen.h"
#include "tests/support/harness.h"

namespace korvanda {
namespace {

TEST(Screen, CentringRoundsHalvesToEven) {
  struct Case {
    int length;
    int col;
  };
  // The columns fit 40 - length / 2 with halves going to the even number and nothing below 1: 45
  // gives 17.5, so 18; 35 gives 22.5, so 22; 79 gives 0.5, so 1.
  for (const Case& c : {Case{45, 18}, Case{35, 22}, Case{21, 30}, Case{15, 32}, Case{0, 40}, Case{32, 24}, Case{78, 1},
                        Case{79, 1}, Case{80, 1}, Case{200, 1}}) {
    EXPECT_EQ(ui::CenteredColumn(c.length), c.col) << c.length;
  }
}

TEST(Screen, CenterTextLeavesTheCursorAfterTheText) {
  testing::Harness h;
  ui::ProgramState st;
  ui::Screen s(h.pc, st);
  s.CenterText(9, "FOR USING CHART");
  EXPECT_EQ(h.Text(9, 32, 15), "FOR USING CHART");
  EXPECT_EQ(h.pc.console.col(), 47);
  s.CenterText(3, "");
  EXPECT_EQ(h.pc.console.row(), 3);
  EXPECT_EQ(h.pc.console.col(), 40);
}

TEST(Screen, HeadWithoutAnalysisModeWritesFourLinesOnBrown) {
  testing::Harness h;
  ui::ProgramState st;
  ui::Screen s(h.pc, st);
  s.ScreenSetup();
  s.ScreenHead();
  EXPECT_EQ(h.Text(2, 18, 45), "**************** VELOR DROVA ****************");
  EXPECT_EQ(h.Text(4, 14, 53), "THIS PROGRAM READS THE WINNING AND TEST DROVA NUMBERS");
  EXPECT_EQ(h.Text(5, 15, 50), "AND DISPLAYS HOW OFTEN THOSE SAME NUMBERS COME UP.");
  EXPECT_EQ(h.Text(8, 22, 35), "SELECT ONE OF THE FOLLOWING METHODS");
  // Row 9 is blank here because no analysis mode is set yet; it gets its text below.
  for (int row : {1, 3, 6, 7, 9, 10, 25}) EXPECT_EQ(h.Row(row), std::string(80, ' ')) << row;
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(h.At(row, 80).attr, 0x6E);
  st.analysis_mode = ui::AnalysisMode::Graph;
  s.ScreenHead();
  EXPECT_EQ(h.Text(9, 32, 15), "FOR USING GRAPH");
  st.analysis_mode = ui::AnalysisMode::Chart;
  s.ScreenHead();
  EXPECT_EQ(h.Text(9, 32, 15), "FOR USING CHART");
}

TEST(Screen, GetKeyGivesTheKeyAndKeepsItsTwoCharacterText) {
  testing::Harness h;
  ui::ProgramState st;
  ui::Screen s(h.pc, st);
  h.Keys({"Up", "Esc"});
  EXPECT_EQ(s.GetKey(), machine::keys::Up);
  // The length is passed because the text starts with a NUL, which would otherwise end the literal
  // at once.
  EXPECT_EQ(st.key_text, std::string("\0H", 2));
  EXPECT_FALSE(ui::KeyIsEsc(st.key_text));
  EXPECT_EQ(s.GetKey(), machine::keys::Esc);
  EXPECT_TRUE(ui::KeyIsEsc(st.key_text));
}

}  // namespace
}  // namespace korvanda
