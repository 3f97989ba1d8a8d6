/*
 * Checks how the error handler answers an error class: the lines it writes, their colours, and
 * whether it returns or waits for a key. Each test prepares the screen of a HandlerRun, queues
 * keys where the handler should get an answer, and calls Handle. Without a queued key the wait
 * ends in InputExhausted, which Handle lets through to the test.
 */
#include <gtest/gtest.h>

#include "ui/error_handler.h"
#include "machine/failure.h"
#include "tests/support/harness.h"

namespace korvanda {
namespace {

using testing::Harness;

// The screen is built on h.pc and st, so both must stay declared before s.
struct HandlerRun {
  Harness h;
  ui::ProgramState st;
  ui::Screen s{h.pc, st};
  // Runs the handler; true when it ended the program.
  bool Handle(int code) {
    try {
      ui::ErrorHandler(s, static_cast<machine::ErrorClass>(code));
      return false;
    } catch (const machine::ProgramExit&) {
      return true;
    }
  }
};

TEST(ErrorHandler, LineGroupsByClass) {
  struct Case {
    int code;
    int row;
    const char* text;
  };
  for (const Case& c : {Case{7, 1, "An error has occured that indicates that there is not enough memory."},
                        Case{7, 2, "Try using upper memory to load most files."},
                        Case{14, 3, "See Korvanda.doc for information on who to contact for updated version."},
                        Case{67, 1, "This is Korvanda version 1.0 for DOS"},
                        Case{67, 4, "An error has occurred that shows that there are to many files open."},
                        Case{67, 11, "and then REBOOT your computer for the change to take effect."},
                        Case{5, 1, "This is Korvanda version 1.0 for DOS"}, Case{5, 7, "occured."},
                        Case{5, 9, "Please mail that information to:"},
                        Case{62, 13, "and I will do my best to correct the problem."}}) {
    HandlerRun r;
    r.s.ScreenSetup();
    // Colours 14 on 6 make attribute 0x6E, so the 0x07 checked below has to come from the handler.
    r.h.pc.console.SetColors(14, 6);
    r.h.pc.console.Cls();
    ASSERT_THROW(r.Handle(c.code), machine::InputExhausted);  // waits at the fatal end
    const std::string want = c.text;
    EXPECT_EQ(r.h.Text(c.row, 1, static_cast<int>(want.size())), want) << c.code;
    EXPECT_EQ(r.h.At(c.row, 1).attr, 0x07) << c.code;
  }
}

TEST(ErrorHandler, PrinterFaultsAreAnsweredAtTheCursorAndReturn) {
  HandlerRun r;
  r.h.pc.console.SetColors(15, 5);
  r.h.pc.console.Cls();
  r.h.pc.console.Locate(5, 1);
  // Starts at Abort, so the No checked below shows that the F1 press reset it.
  r.st.print_abort = ui::PrintAbort::Abort;
  r.h.Keys({"F1"});
  r.h.pc.keyboard.set_help(machine::HelpKey::On);
  EXPECT_FALSE(r.Handle(25));
  EXPECT_EQ(r.h.Text(5, 1, 50), "Turn the printer on and press any key to continue.");
  EXPECT_EQ(r.h.At(5, 1).attr, 0x07);
  EXPECT_EQ(r.h.At(4, 1).attr, 0x5F);               // nothing cleared
  EXPECT_EQ(r.st.print_abort, ui::PrintAbort::No);  // a key other than Esc only continues
  // The first message stood on row 5 and the next is expected on row 6 with no Locate between, so
  // the handler must leave the cursor on a new line.
  r.h.Keys({"Esc"});
  EXPECT_FALSE(r.Handle(27));
  EXPECT_EQ(r.h.Text(6, 1, 66), "Printer is out of paper - add paper and press any key to continue.");
  EXPECT_EQ(r.st.print_abort, ui::PrintAbort::Abort);
}

TEST(ErrorHandler, SwitchesAGraphicsScreenBackToText) {
  HandlerRun r;
  r.h.pc.display.SetMode(machine::VideoMode::Graphics320x200x256);
  // One key answers the printer message, so the handler returns and the mode can be checked.
  r.h.Keys({"a"});
  EXPECT_FALSE(r.Handle(25));
  EXPECT_EQ(r.h.pc.display.mode(), machine::VideoMode::Text80x25);
}

}  // namespace
}  // namespace korvanda
