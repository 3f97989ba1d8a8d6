/*
 * Checks the closing title window, its shadow and the framed background behind it, cell by cell.
 * Three tests share QuitRun, which runs the program with choice 8 until it waits for a key; they
 * then read characters, attributes and the cursor from the screen it left. The last test runs no
 * program: it sets up a screen by hand and calls FillScreenW directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/title.h"
#include "tests/shell/program_support.h"

namespace korvanda {
namespace {

using machine::Cell;

std::string Repeat(std::uint8_t ch, int n) { return std::string(static_cast<std::size_t>(n), static_cast<char>(ch)); }

// The quit sequence up to its key wait.
struct QuitRun {
  QuitRun() {
    testing::WriteSampleFiles(h.dir);
    h.Keys({"8"});
    // EXPECT and not ASSERT: the ASSERT macros return from the function, which a constructor does
    // not allow.
    EXPECT_TRUE(testing::RunUntilKeysUsedUp(program));
  }
  testing::Harness h;
  // Must stay below h: members are built in order of declaration, and the program is built on
  // h.pc.
  shell::Program program{h.pc};
};

TEST(Title, FramedMagentaOnBlueBackground) {
  QuitRun r;
  EXPECT_EQ(r.h.Row(1), "\xC9" + Repeat(0xCD, 78) + "\xBB");
  EXPECT_EQ(r.h.Row(25), "\xC8" + Repeat(0xCD, 78) + "\xBC");
  for (int row = 2; row <= 24; ++row) {
    // 0x15 is background 1 (blue) and foreground 5 (magenta).
    EXPECT_EQ(r.h.At(row, 1), (Cell{0xBA, 0x15})) << row;
    EXPECT_EQ(r.h.At(row, 80), (Cell{0xBA, 0x15})) << row;
  }
  EXPECT_EQ(r.h.At(3, 40), (Cell{' ', 0x15}));
  EXPECT_EQ(r.h.At(22, 10), (Cell{' ', 0x15}));
  EXPECT_EQ(r.h.pc.display.palette_entry(0), 0);
}

TEST(Title, WindowFrameTextAndColours) {
  QuitRun r;
  EXPECT_EQ(r.h.Text(7, 18, 45), "\xC9" + Repeat(0xCD, 43) + "\xBB");
  EXPECT_EQ(r.h.Text(18, 18, 45), "\xC8" + Repeat(0xCD, 43) + "\xBC");
  for (int row = 8; row <= 17; ++row) {
    EXPECT_EQ(r.h.At(row, 18).ch, 0xBA) << row;
    EXPECT_EQ(r.h.At(row, 62).ch, 0xBA) << row;
  }
  EXPECT_EQ(r.h.Text(8, 19, 43), "      Korvanda" + std::string(29, ' '));
  EXPECT_EQ(r.h.Text(9, 19, 43), "      Version 1.0 for DOS" + std::string(18, ' '));
  EXPECT_EQ(r.h.Text(10, 19, 43), std::string(43, ' '));
  for (int row = 7; row <= 18; ++row) {
    for (int col = 18; col <= 62; ++col) ASSERT_EQ(r.h.At(row, col).attr, 0x4E) << row << "," << col;
  }
}

TEST(Title, ShadowAndPrompt) {
  QuitRun r;
  // One column wide along column 63, one row high along row 19: black on black.
  for (int row = 8; row <= 19; ++row) EXPECT_EQ(r.h.At(row, 63).attr, 0x00) << row;
  for (int col = 19; col <= 63; ++col) {
    // The prompt's 21 characters lie on the shadow in columns 30 to 50 and have their own colour.
    if (col >= 30 && col <= 50) continue;
    EXPECT_EQ(r.h.At(19, col).attr, 0x00) << col;
  }
  EXPECT_EQ(r.h.At(7, 63).attr, 0x15);  // beside the window's top row: the background
  EXPECT_EQ(r.h.At(19, 18).attr, 0x15);
  EXPECT_EQ(r.h.At(20, 40).attr, 0x15);
  EXPECT_EQ(r.h.Text(19, 30, 21), "Press any key to quit");
  for (int col = 30; col <= 50; ++col) EXPECT_EQ(r.h.At(19, col).attr, 0x05) << col;
  EXPECT_EQ(r.h.pc.console.row(), 19);
  // One past the prompt: 30 + 21 = 51.
  EXPECT_EQ(r.h.pc.console.col(), 51);
  // Three more windows on the stack: background, shadow, title.
  EXPECT_EQ(r.program.windows().services.index, 3);
  EXPECT_EQ(r.program.windows().services.stack[3].top, 7);
}

TEST(Title, FillScreenClearsInTheOldAttributeThenFrames) {
  testing::Harness h;
  ui::ProgramState st;
  ui::ScreenWindows sw;
  ui::Screen s(h.pc, st);
  s.windows = &sw;
  s.ScreenSetup();
  EXPECT_EQ(sw.adapter_type, 3);
  textwin::Windows w = s.Win();
  // A single border is set beforehand, yet the corners below are the double ones, so FillScreenW
  // must choose its own border.
  w.SetBorderW(textwin::Border::Single);
  // Foreground 14 on background 6 gives 6 * 16 + 14 = 0x6E.
  shell::FillScreenW(w, 14, 6);
  EXPECT_EQ(h.At(1, 1), (Cell{0xC9, 0x6E}));
  EXPECT_EQ(h.At(25, 80), (Cell{0xBC, 0x6E}));
  EXPECT_EQ(h.At(12, 40), (Cell{' ', 0x6E}));
  EXPECT_EQ(sw.cursor_row, 1);
  EXPECT_EQ(sw.cursor_col, 1);
}

}  // namespace
}  // namespace korvanda
