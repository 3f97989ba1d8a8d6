/*
 * Runs the whole program on scripted keys over a folder of sample files and checks what loading
 * leaves behind: the converted file, the tally and the screen. The second test takes one input
 * file away first and expects the message screen.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "tests/shell/program_support.h"

namespace korvanda {
namespace {

// Element 0 is left out: the sum starts at the entry for number 1.
int Sum(const data::NumberTally& t) { return std::accumulate(t.begin() + 1, t.end(), 0); }

TEST(ProgramData, StartUpConvertsAndAChosenRowIsTalliedOnceLoaded) {
  testing::Harness h;
  testing::WriteSampleFiles(h.dir);
  shell::Program program(h.pc);
  h.Keys({"5", "1", "x"});  // the chart's key
  ASSERT_TRUE(testing::RunUntilKeysUsedUp(program));
  EXPECT_EQ(h.dir.Read("WINUMS.DTA"), "01/07/98 5 12 19 25 33 \r\n01/03/98 1 2 3 4 5 \r\n");
  EXPECT_TRUE(program.drawing().loaded());
  // Two sample drawings of five numbers each are tallied, 2 * 5 = 10.
  EXPECT_EQ(Sum(program.drawing().tally()), 10);
  // Back at the main menu.
  EXPECT_EQ(h.Text(7, 35, 9), "MAIN MENU");
  EXPECT_EQ(h.pc.display.mode(), machine::VideoMode::Text80x25);
}

TEST(ProgramData, MissingPretestFileAtTheFirstChartEndsInTheFileMessage) {
  testing::Harness h;
  testing::WriteSampleFiles(h.dir);
  std::filesystem::remove(h.dir.path() / "PreDrova.TXT");
  shell::Program program(h.pc);
  h.Keys({"4", "2"});
  ASSERT_TRUE(testing::RunUntilKeysUsedUp(program));
  EXPECT_EQ(h.Text(10, 1, 71), "All files for Korvanda must be in the same directory and that directory");
}

}  // namespace
}  // namespace korvanda
