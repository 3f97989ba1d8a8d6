#include "ui/error_handler.h"

#include <initializer_list>
#include <string>

#include "platform/failure.h"

namespace korvanda::ui {

namespace {

// Clears the flag however the handler is left.
struct HandlerScope {
  explicit HandlerScope(ProgramState& s) : state(s) { state.in_error_handler = true; }
  ~HandlerScope() { state.in_error_handler = false; }
  ProgramState& state;
};

void PrintLines(platform::Console& con, std::initializer_list<std::string> lines) {
  for (const std::string& line : lines) con.PrintLine(line);
}

[[noreturn]] void ErrorExitTail(Screen& screen) {
  platform::Console& con = screen.pc.console;
  con.PrintLine();
  con.PrintLine("Thank You for trying Korvanda,");
  con.PrintLine();
  con.Print("                       Press any key to exit");
  screen.WaitForKey();
  screen.ScreenSetup();
  screen.pc.console.Cls();
  throw platform::ProgramExit{1};
}

void PrinterAnswer(Screen& screen, const char* message) {
  platform::Console& con = screen.pc.console;
  con.PrintLine(message);
  screen.GetKey();
  if (KeyIsEsc(screen.state.key_text)) screen.state.print_abort = "Abort";
}

}  // namespace

void ErrorHandler(Screen& screen, int code) {
  HandlerScope scope(screen.state);
  ProgramState& st = screen.state;
  platform::Console& con = screen.pc.console;
  st.print_abort.clear();
  st.version_text = "1.0 for DOS";
  screen.EnsureTextMode();
  con.SetColors(7, 0);

  switch (code) {
    case 25:
      PrinterAnswer(screen, "Turn the printer on and press any key to continue.");
      return;
    case 27:
      PrinterAnswer(screen, "Printer is out of paper - add paper and press any key to continue.");
      return;
    default:
      break;
  }

  // The fatal screens use the whole screen, whatever band a report had set.
  con.ResetBand();
  switch (code) {
    case 7:
      con.Cls();
      PrintLines(con, {"An error has occured that indicates that there is not enough memory.",
                       "Try using upper memory to load most files."});
      break;
    case 14:
      con.Cls();
      PrintLines(con, {"An error has occured that indicates that you are out of string space.",
                       "If you re-run Korvanda, it should clear the problem if not, try rebooting.",
                       "See Korvanda.doc for information on who to contact for updated version."});
      break;
    case 52:
    case 53:
      con.Cls();
      screen.pc.display.SetMode(platform::VideoMode::Text80x25);
      con.Reset();
      screen.pc.display.SetPaletteEntry(0, 7);
      con.SetColors(14, 6);
      con.Cls();
      con.Locate(10, 1);
      PrintLines(con, {"All files for Korvanda must be in the same directory and that directory",
                       "must be in path or you must move to that directory before running Korvanda.", "",
                       "Please make the necessary corrections and re-run Korvanda."});
      break;
    case 67:
      con.Cls();
      PrintLines(con, {"This is Korvanda version " + st.version_text,
                       "Make sure that you have the latest version of Korvanda.", "",
                       "An error has occurred that shows that there are to many files open.",
                       "Korvanda uses about fifteen files for data storage.", "",
                       "Make sure that your config.sys file in your default directory has",
                       "FILES = 20. You may have to increase it to 30 if you have TSR's running",
                       "that have files open.",
                       "You will need to use a text editor to change your config.sys file",
                       "and then REBOOT your computer for the change to take effect."});
      break;
    default:
      con.Cls();
      PrintLines(con, {"This is Korvanda version " + st.version_text,
                       "Make sure that you have the latest version of Korvanda.", "",
                       "An error has occurred that shows that something in your system setup is not",
                       "compatible with this program. Please write down any information about the",
                       "error such as type of error, line number and address at which the error",
                       "occured.", "",
                       "Please mail that information to:",
                       "    the Korvanda project, as its README file says under",
                       "    \"Reporting problems\"", "",
                       "and I will do my best to correct the problem."});
      break;
  }
  ErrorExitTail(screen);
}

}  // namespace korvanda::ui
