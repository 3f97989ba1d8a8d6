/*
 * Follows the program from start to end: quitting, the help key, a refused display and fatal
 * failures. A run either uses up its keys, which leaves the screen to look at, or returns a result
 * with a status, an ending and a reason. Tests that need the ending or the reason call Run
 * directly, since the helper passes on only the status. The last tests check how SayWhy turns a
 * result into lines for the terminal and how file errors get their wording.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "machine/files.h"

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
  // Must stay below h: members are built in the order they are declared, and the program is built
  // from h.pc. The sample files are written after that, but before Go runs it.
  shell::Program program{h.pc};
  // Set only when the program returns by itself; after a run that used up its keys it is still -1.
  int status = -1;
};

bool ShowsMainMenu(const Harness& h) { return h.Text(7, 35, 9) == "MAIN MENU"; }

TEST(Program, QuitEndsBrightWhiteOnBlueAtTheTopLeft) {
  ProgramRun r;
  ASSERT_FALSE(r.Go({"8", "x"}));
  EXPECT_EQ(r.status, 0);
  // Three rows, top, middle and bottom, stand for the whole screen. In 0x1F the 1 is the blue
  // background and the F the bright white text.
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
  // ASSERT_TRUE cannot be used in a function that returns a value, so a run that ended early is
  // recorded as a failure and the screen is compared all the same.
  EXPECT_TRUE(r.Go(keys));
  return ShowsMainMenu(r.h);
}

// Each pair shows first that F1 replaces the menu, then that Esc leads to the main menu and not
// back to the menu where help was asked for.
TEST(Program, F1AtAnySelectionMenuOpensHelpAndLeavingShowsTheMainMenu) {
  EXPECT_FALSE(MainMenuAfter({"5", "8", "F1"}));
  EXPECT_TRUE(MainMenuAfter({"5", "8", "F1", "Esc"}));
  EXPECT_FALSE(MainMenuAfter({"4", "7", "3", "F1"}));
  EXPECT_TRUE(MainMenuAfter({"4", "7", "3", "F1", "Esc"}));
}

TEST(Program, F1InsideTheHelpOpensItAgainOnceTheMainMenuIsReached) {
  // Left once: the main menu turned the help key on and the remembered press opened it again.
  EXPECT_FALSE(MainMenuAfter({"4", "F1", "F1", "Esc"}));
  // The first Esc closes the help, the remembered F1 opens it again at the main menu, and the
  // second Esc closes it for good.
  EXPECT_TRUE(MainMenuAfter({"4", "F1", "F1", "Esc", "Esc"}));
  EXPECT_TRUE(MainMenuAfter({"4", "F1", "Esc"}));
}

TEST(Program, F1AtTheClosingWindowOpensHelpAndTheProgramGoesOn) {
  // F1 here calls off the quitting. MainMenuAfter also fails if the program ends, so both lines
  // prove that it is still running.
  EXPECT_FALSE(MainMenuAfter({"8", "F1"}));
  EXPECT_TRUE(MainMenuAfter({"8", "F1", "Esc"}));
}

TEST(Program, MonochromeDisplayIsRefused) {
  ProgramRun r;
  r.h.presenter.set_display_class(machine::DisplayClass::Monochrome);
  // No key is queued, and the run still returns by itself: the refusal waits for nothing. A wait
  // would have used up the input and made Go true.
  ASSERT_FALSE(r.Go({}));
  EXPECT_EQ(r.h.Text(1, 1, 73), "Sorry, but you must have a CGA, EGA or VGA display active to run Program.");
  EXPECT_EQ(r.h.pc.console.row(), 2);
  ProgramRun again;
  again.h.presenter.set_display_class(machine::DisplayClass::Monochrome);
  const shell::RunResult result = again.program.Run();
  EXPECT_EQ(result.ending, shell::Ending::RefusedDisplay);
  EXPECT_EQ(result.why, "the display is monochrome: it shows fewer than 8 colours");
}

TEST(Program, AFatalEndCarriesWhatFailedToTheEnd) {
  struct Case {
    const char* name;
    // Applied after the sample files are written, so each case spoils one thing in an otherwise
    // complete folder.
    std::function<void(const testing::TempDir&)> setup;
    std::string why;
  };
  const Case cases[] = {
      {"missing history", [](const testing::TempDir& d) { std::filesystem::remove(d.path() / "Drova.TXT"); },
       "Drova.TXT: file not found"},
      {"short drawing line",
       [](const testing::TempDir& d) { d.Write("Drova.TXT", "VELOR DROVA\r\n01/07/98  5-12-19-25-33\r\n01/03/9\r\n"); },
       "Drova.TXT line 3: the drawing \"01/03/9\" is shorter than its date (MM/DD/YY)"},
      {"history is a folder",
       [](const testing::TempDir& d) {
         // The sample file has to go first, as a folder cannot be created over a file of the same
         // name.
         std::filesystem::remove(d.path() / "Drova.TXT");
         std::filesystem::create_directory(d.path() / "Drova.TXT");
       },
       "Drova.TXT: a folder, not a file"},
  };
  for (const Case& c : cases) {
    Harness h;
    testing::WriteSampleFiles(h.dir);
    c.setup(h.dir);
    h.Keys({"x"});  // the fatal end's key
    shell::Program program(h.pc);
    // One key is all this ending may ask for. A second wait would throw out of Run and fail the
    // test.
    const shell::RunResult r = program.Run();
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(r.ending, shell::Ending::Failed) << c.name;
    EXPECT_EQ(r.why, c.why) << c.name;
    EXPECT_EQ(shell::SayWhy(r, "xterm"), std::vector<std::string>{"korvanda: " + c.why}) << c.name;
  }
}

TEST(Program, SayWhyGivesOneLineAndForAMonochromeTerminalItsHint) {
  struct Case {
    shell::RunResult result;
    std::string_view term;
    std::vector<std::string> lines;
  };
  // The hint about TERM depends on the ending, not on TERM alone: a failure with an empty TERM
  // gets one line, a refused display two. A quit gives no lines. The result's fourth field becomes
  // a line of its own, printed as it stands with no prefix added.
  const Case cases[] = {
      {{0, shell::Ending::Quit, "", ""}, "xterm", {}},
      {{1, shell::Ending::Failed, "WINUMS.DTA: No space left on device", ""},
       "xterm",
       {"korvanda: WINUMS.DTA: No space left on device"}},
      {{1, shell::Ending::Failed, "WINUMS.DTA: Read-only file system", ""},
       "",
       {"korvanda: WINUMS.DTA: Read-only file system"}},
      {{1, shell::Ending::RefusedDisplay, "the display is monochrome: it shows fewer than 8 colours", ""},
       "vt100",
       {"korvanda: the display is monochrome: it shows fewer than 8 colours",
        "korvanda: TERM=vt100 gives fewer than 8 colours; if the terminal shows colours, run with KORVANDA_COLORS=16"}},
      {{1, shell::Ending::RefusedDisplay, "the display is monochrome: it shows fewer than 8 colours", ""},
       "",
       {"korvanda: the display is monochrome: it shows fewer than 8 colours",
        "korvanda: an empty TERM gives fewer than 8 colours; if the terminal shows colours, run with "
        "KORVANDA_COLORS=16"}},
      {{2, shell::Ending::Failed, "printer not ready", "korvanda: BALL_SET.DTA: file not found"},
       "xterm",
       {"korvanda: printer not ready", "korvanda: BALL_SET.DTA: file not found"}},
  };
  for (const Case& c : cases) EXPECT_EQ(shell::SayWhy(c.result, c.term), c.lines) << c.result.why;
}

TEST(Program, FileFailuresNameTheFileAndTheSystemsWords) {
  struct Case {
    int error;
    machine::ErrorClass error_class;
    std::string_view what;
  };
  // ENOENT has a class and a wording of its own; the other three share the class Other and take
  // the system's text for the error.
  for (const Case& c : {Case{ENOSPC, machine::ErrorClass::Other, "WINUMS.DTA: No space left on device"},
                        Case{EROFS, machine::ErrorClass::Other, "WINUMS.DTA: Read-only file system"},
                        Case{EACCES, machine::ErrorClass::Other, "WINUMS.DTA: Permission denied"},
                        Case{ENOENT, machine::ErrorClass::FileNotFound, "WINUMS.DTA: file not found"}}) {
    try {
      machine::ThrowFileError(c.error, "WINUMS.DTA");
    } catch (const machine::Failure& f) {
      // The expected text is a string_view, so characters are compared. Below the loop both sides
      // are C strings, where EXPECT_EQ would compare addresses, hence EXPECT_STREQ.
      EXPECT_EQ(f.what(), c.what);
      EXPECT_EQ(f.error_class(), c.error_class) << c.what;
    }
  }
  // A failure raised without a reason of its own says its kind.
  EXPECT_STREQ(machine::Failure(machine::ErrorClass::PrinterNotReady).what(), "printer not ready");
  EXPECT_STREQ(machine::Failure(machine::ErrorClass::OutOfMemory).what(), "out of memory");
}

}  // namespace
}  // namespace korvanda
