/*
 * Runs the whole program on scripted keys and checks the screen it stops on. Each run queues its
 * keys in a harness, lets the program work until they are used up, then reads text, colours and
 * sound back from that harness. A path is followed further by starting a new run with a longer
 * script, not by continuing an earlier one.
 */
#include <gtest/gtest.h>

#include "tests/reports/report_rig.h"
#include "tests/shell/program_support.h"

namespace korvanda {
namespace {

using testing::Harness;
using testing::kYellowOnCyan;
using testing::Laid;

// Each run starts the program afresh with its keys.
struct ProgramRun {
  // The members are built before this body runs, so the program is constructed first and the
  // sample files are in place by the time Go starts it.
  ProgramRun() { testing::WriteSampleFiles(h.dir); }
  bool Go(std::initializer_list<std::string_view> keys) {
    h.Keys(keys);
    return testing::RunUntilKeysUsedUp(program);
  }
  // Must be declared before program, which is built from h.pc.
  Harness h;
  shell::Program program{h.pc};
};

bool ShowsMainMenu(const Harness& h) { return h.Text(7, 35, 9) == "MAIN MENU"; }

TEST(ProgramReports, ChoiceTwoMatchesTheWinningListReadFromItsFile) {
  ProgramRun r;
  ASSERT_TRUE(r.Go({"2", "Enter"}));
  EXPECT_EQ(r.h.Row(3), Laid({{10, "01/07/98 5 12 19 25 33 "}, {40, "01/03/98 1 2 3 4 5 "}}));
  EXPECT_EQ(r.h.At(3, 19).attr, kYellowOnCyan);
  EXPECT_EQ(r.h.At(3, 57).attr, kYellowOnCyan);
  ProgramRun summary;
  ASSERT_TRUE(summary.Go({"2", "Enter", "x"}));
  EXPECT_EQ(summary.h.Row(8), Laid({{1, " TEST NUMBER is  5 12 19 25 33 that won on 01/07/98 HAD:"}}));
  EXPECT_EQ(summary.h.Row(16), Laid({{1, " Last UpDate of Data Files was 01/07/98"}}));
  EXPECT_EQ(summary.h.sound.lines().size(), 1u);
  ProgramRun left;
  ASSERT_TRUE(left.Go({"2", "Enter", "x", "x", "Esc"}));
  EXPECT_TRUE(ShowsMainMenu(left.h));
}

TEST(ProgramReports, ChoiceFiveEndsInTheChartOfTheTalliedRow) {
  ProgramRun r;
  ASSERT_TRUE(r.Go({"5", "1"}));
  // 5 is in both sample drawings (5 12 19 25 33 and 1 2 3 4 5), so it counts 2; 4 is in one of
  // them.
  EXPECT_EQ(r.h.Text(8, 10, 9), " 5 =    2");
  EXPECT_EQ(r.h.Text(7, 10, 9), " 4 =    1");
  EXPECT_EQ(r.h.Text(17, 15, 4), " 5  ");
  EXPECT_EQ(r.h.Text(22, 20, 36), "PRESS ANY KEY TO RETURN TO MAIN MENU");
  EXPECT_EQ(r.h.Text(10, 1, 9), std::string(9, ' '));  // the loading message is gone
  ProgramRun left;
  ASSERT_TRUE(left.Go({"5", "1", "x"}));
  EXPECT_TRUE(ShowsMainMenu(left.h));
}

TEST(ProgramReports, ChoiceFourEndsInTheGraph) {
  ProgramRun r;
  ASSERT_TRUE(r.Go({"4", "1", "Enter"}));
  EXPECT_EQ(r.h.Row(3), Laid({{22, "************** GRAPH ***************"}}));
  EXPECT_EQ(r.h.Row(5), Laid({{1, "     Test Number is  5 12 19 25 33 won Velor Drova on 01/07/98"}}));
  EXPECT_EQ(r.h.Row(24), Laid({{25, "PRESS ANY KEY TO CONTINUE"}}));
  ProgramRun left;
  ASSERT_TRUE(left.Go({"4", "1", "Enter", "x", "x", "Enter", "x", "x"}));
  // The second cycle was the oldest drawing's: any key returned.
  EXPECT_TRUE(ShowsMainMenu(left.h));
}

TEST(ProgramReports, F1AtTheNumberEntryOpensTheHelp) {
  ProgramRun r;
  // No Enter follows "1-2", so F1 arrives while the entry is still open.
  ASSERT_TRUE(r.Go({"2", "1-2", "F1"}));
  EXPECT_FALSE(ShowsMainMenu(r.h));
  ProgramRun left;
  ASSERT_TRUE(left.Go({"2", "1-2", "F1", "Esc"}));
  EXPECT_TRUE(ShowsMainMenu(left.h));
  EXPECT_EQ(left.h.pc.console.band_top(), 1);
  EXPECT_EQ(left.h.pc.console.band_bottom(), 25);
}

}  // namespace
}  // namespace korvanda
