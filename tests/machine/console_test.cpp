/*
 * Prints through the console of a test machine and reads the cells back from its screen. Rows and
 * columns count from 1. The tests fix how the cursor, the line wrap and the scrolling band work
 * together, since text placed after a full line or at the band's end depends on all three.
 */
#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace korvanda {
namespace {

using testing::Harness;

TEST(Console, PrintsInCurrentColoursAndWrapsAtTheRightEdge) {
  Harness h;
  auto& con = h.pc.console;
  // The attribute holds the background in the high half and the foreground in the low one: 6 * 16
  // + 14 = 0x6E.
  con.SetColors(14, 6);
  con.Locate(3, 79);
  con.Print("ABC");
  EXPECT_EQ(h.At(3, 79).ch, 'A');
  EXPECT_EQ(h.At(3, 80).ch, 'B');
  EXPECT_EQ(h.At(4, 1).ch, 'C');
  EXPECT_EQ(h.At(4, 1).attr, 0x6E);
  EXPECT_EQ(con.row(), 4);
  EXPECT_EQ(con.col(), 2);
}

TEST(Console, ExactlyFullLineThenLineEndAdvancesOnce) {
  Harness h;
  auto& con = h.pc.console;
  con.Locate(1, 1);
  // Filling column 80 must not use up the line end as well, or the cursor would be on row 3 and
  // leave a blank row.
  con.PrintLine(std::string(80, 'x'));
  EXPECT_EQ(con.row(), 2);
  EXPECT_EQ(con.col(), 1);
  con.Locate(10, 1);
  con.Print(std::string(60, ' '));
  EXPECT_EQ(con.col(), 61);
}

TEST(Console, BandScrollsOnlyItsRowsAndClsClearsOnlyTheBand) {
  Harness h;
  auto& con = h.pc.console;
  con.Locate(2, 1);
  con.Print("title");
  con.Locate(25, 1);
  con.Print("status");
  con.SetBand(10, 12);
  EXPECT_EQ(con.row(), 10);
  EXPECT_EQ(con.col(), 1);
  // The line ends after "three" and "four" each scroll the three-row band. That leaves "three" on
  // row 10, "four" on row 11 and row 12 blank.
  for (const char* line : {"one", "two", "three", "four"}) con.PrintLine(line);
  EXPECT_EQ(h.Text(10, 1, 5), "three");
  EXPECT_EQ(h.Text(11, 1, 4), "four");
  EXPECT_EQ(h.Text(2, 1, 5), "title");
  EXPECT_EQ(h.Text(25, 1, 6), "status");
  con.Cls();
  EXPECT_EQ(h.Text(10, 1, 5), "     ");
  EXPECT_EQ(h.Text(2, 1, 5), "title");
}

TEST(Console, LineEndOutsideTheBandMovesDownWithoutScrolling) {
  Harness h;
  auto& con = h.pc.console;
  con.SetBand(10, 12);
  con.Locate(11, 1);
  con.Print("keep");
  con.Locate(25, 1);
  con.PrintLine("Press any key");
  EXPECT_EQ(h.Text(11, 1, 4), "keep");
  EXPECT_EQ(h.Text(25, 1, 5), "Press");
  EXPECT_EQ(con.row(), 25);
}

TEST(Console, TabLeftOfCursorGoesToTheNextLine) {
  Harness h;
  auto& con = h.pc.console;
  con.SetBand(3, 4);
  con.Tab(10);
  con.Print("0123456789012345678901234567890123");
  con.Tab(40);  // cursor at 44: next line
  EXPECT_EQ(con.row(), 4);
  EXPECT_EQ(con.col(), 40);
  // Column 10 is left of the cursor at 40, and row 4 is the band's last, so the digits on row 3
  // are scrolled out.
  con.Tab(10);  // bottom of the band: scrolls
  EXPECT_EQ(con.row(), 4);
  EXPECT_EQ(h.Text(3, 10, 4), "    ");
}

TEST(Console, BlinkingForegroundSetsAttributeBit7) {
  Harness h;
  // 30 is 16 + 14, where the 16 asks for blinking: 0x80 + 1 * 16 + 14 = 0x9E.
  h.pc.console.SetColors(30, 1);
  h.pc.console.Print("x");
  EXPECT_EQ(h.At(1, 1).attr, 0x9E);
}

}  // namespace
}  // namespace korvanda
