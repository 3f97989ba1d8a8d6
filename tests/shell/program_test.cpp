#include <gtest/gtest.h>

#include "tests/shell/program_support.h"

namespace korvanda {
namespace {

using testing::Harness;

struct ProgramRun {
  ProgramRun() { testing::WriteSampleFiles(h.dir); }
  bool Go(std::initializer_list<std::string_view> keys) {
    h.Keys(keys);
    return testing::RunUntilKeysUsedUp(program, &status);
  }
  Harness h;
  shell::Program program{h.pc};
  int status = -1;
};

bool ShowsMainMenu(const Harness& h) { return h.Text(7, 35, 9) == "MAIN MENU"; }

TEST(Program, QuitEndsBrightWhiteOnBlueAtTheTopLeft) {
  ProgramRun r;
  ASSERT_FALSE(r.Go({"8", "x"}));
  EXPECT_EQ(r.status, 0);
  for (int row : {1, 13, 25}) EXPECT_EQ(r.h.At(row, 40).attr, 0x1F);
  EXPECT_EQ(r.h.Row(1), std::string(80, ' '));
  const auto& c = r.h.pc.display.cursor();
  EXPECT_EQ(c.row, 1);
  EXPECT_EQ(c.col, 1);
  EXPECT_TRUE(c.visible);
  EXPECT_EQ(c.start_line, 1);
  EXPECT_EQ(c.end_line, 8);
}

// Each run starts the program afresh with all of its keys.
bool MainMenuAfter(std::initializer_list<std::string_view> keys) {
  ProgramRun r;
  EXPECT_TRUE(r.Go(keys));
  return ShowsMainMenu(r.h);
}

TEST(Program, F1AtAnySelectionMenuOpensHelpAndLeavingShowsTheMainMenu) {
  EXPECT_FALSE(MainMenuAfter({"5", "8", "F1"}));
  EXPECT_TRUE(MainMenuAfter({"5", "8", "F1", "Esc"}));
  EXPECT_FALSE(MainMenuAfter({"4", "7", "3", "F1"}));
  EXPECT_TRUE(MainMenuAfter({"4", "7", "3", "F1", "Esc"}));
}

TEST(Program, F1InsideTheHelpOpensItAgainOnceTheMainMenuIsReached) {
  // Left once: the main menu turned the help key on and the remembered press opened it again.
  EXPECT_FALSE(MainMenuAfter({"4", "F1", "F1", "Esc"}));
  EXPECT_TRUE(MainMenuAfter({"4", "F1", "F1", "Esc", "Esc"}));
  EXPECT_TRUE(MainMenuAfter({"4", "F1", "Esc"}));
}

TEST(Program, F1AtTheClosingWindowOpensHelpAndTheProgramGoesOn) {
  EXPECT_FALSE(MainMenuAfter({"8", "F1"}));
  EXPECT_TRUE(MainMenuAfter({"8", "F1", "Esc"}));
}

TEST(Program, MonochromeDisplayIsRefused) {
  ProgramRun r;
  r.h.presenter.set_display_class(platform::DisplayClass::Monochrome);
  ASSERT_FALSE(r.Go({}));
  EXPECT_EQ(r.h.Text(1, 1, 73), "Sorry, but you must have a CGA, EGA or VGA display active to run Program.");
  EXPECT_EQ(r.h.pc.console.row(), 2);
}

}  // namespace
}  // namespace korvanda
