// On every entry: PrintAbort emptied, the version set, text mode in white on
// black. Then by class: a printer message at the cursor and the user's
// answer, or one of the message groups and the fatal end.
#include "ui/error_handler.h"

#include <initializer_list>
#include <string>

#include "ui/colours.h"

namespace korvanda::ui {

using machine::ErrorClass;

namespace {

// Clears the flag however the handler is left.
struct HandlerScope {
  explicit HandlerScope(ProgramState& s) : state(s) { state.in_error_handler = true; }
  ~HandlerScope() { state.in_error_handler = false; }
  ProgramState& state;
};

void PrintLines(machine::Console& con, std::initializer_list<std::string> lines) {
  for (const std::string& line : lines) con.PrintLine(line);
}

void OnEveryEntry(Screen& screen) {
  screen.state.print_abort = PrintAbort::No;
  screen.state.version_text = kVersionText;
  screen.EnsureTextMode();
  screen.pc.console.SetColors(colour::kWhite, colour::kBlack);
}

bool IsPrinterFault(ErrorClass c) { return c == ErrorClass::PrinterNotReady || c == ErrorClass::OutOfPaper; }

// The message at the cursor, a key; Esc tells the print loop to stop.
void PrinterAnswer(Screen& screen, ErrorClass c) {
  machine::Console& con = screen.pc.console;
  con.PrintLine(c == ErrorClass::PrinterNotReady
                    ? "Turn the printer on and press any key to continue."
                    : "Printer is out of paper - add paper and press any key to continue.");
  screen.GetKey();
  if (KeyIsEsc(screen.state.key_text)) screen.state.print_abort = PrintAbort::Abort;
}

void OutOfMemoryLines(machine::Console& con) {
  con.Cls();
  PrintLines(con, {"An error has occured that indicates that there is not enough memory.",
                   "Try using upper memory to load most files."});
}

void OutOfTextSpaceLines(machine::Console& con) {
  con.Cls();
  PrintLines(con, {"An error has occured that indicates that you are out of string space.",
                   "If you re-run Korvanda, it should clear the problem if not, try rebooting.",
                   "See Korvanda.doc for information on who to contact for updated version."});
}

// Yellow on brown from row 10, palette entry 0 shown as white.
void MissingFileLines(Screen& screen) {
  machine::Console& con = screen.pc.console;
  con.Cls();
  screen.pc.display.SetMode(machine::VideoMode::Text80x25);
  con.Reset();
  screen.pc.display.SetPaletteEntry(0, colour::kWhite);
  con.SetColors(colour::kTextFg, colour::kTextBg);
  con.Cls();
  con.Locate(10, 1);
  PrintLines(con, {"All files for Korvanda must be in the same directory and that directory",
                   "must be in path or you must move to that directory before running Korvanda.", "",
                   "Please make the necessary corrections and re-run Korvanda."});
}

// The head of groups D and E: the version, and a blank line.
void VersionLines(Screen& screen) {
  machine::Console& con = screen.pc.console;
  con.Cls();
  PrintLines(con, {"This is Korvanda version " + screen.state.version_text,
                   "Make sure that you have the latest version of Korvanda.", ""});
}

void TooManyFilesLines(Screen& screen) {
  machine::Console& con = screen.pc.console;
  VersionLines(screen);
  PrintLines(con, {"An error has occurred that shows that there are to many files open.",
                   "Korvanda uses about fifteen files for data storage.", "",
                   "Make sure that your config.sys file in your default directory has",
                   "FILES = 20. You may have to increase it to 30 if you have TSR's running", "that have files open.",
                   "You will need to use a text editor to change your config.sys file",
                   "and then REBOOT your computer for the change to take effect."});
}

void OtherFailureLines(Screen& screen) {
  machine::Console& con = screen.pc.console;
  VersionLines(screen);
  PrintLines(con, {"An error has occurred that shows that something in your system setup is not",
                   "compatible with this program. Please write down any information about the",
                   "error such as type of error, line number and address at which the error", "occured.", "",
                   "Please mail that information to:", "    the Korvanda project, as its README file says under",
                   "    \"Reporting problems\"", "", "and I will do my best to correct the problem."});
}

void FailureLines(Screen& screen, ErrorClass c) {
  machine::Console& con = screen.pc.console;
  switch (c) {
    case ErrorClass::OutOfMemory: OutOfMemoryLines(con); return;
    case ErrorClass::OutOfTextSpace: OutOfTextSpaceLines(con); return;
    case ErrorClass::BadFileName:
    case ErrorClass::FileNotFound: MissingFileLines(screen); return;
    case ErrorClass::TooManyFiles:
      // Files are opened and closed within one operation: none is open here.
      TooManyFilesLines(screen);
      return;
    default: OtherFailureLines(screen); return;
  }
}

[[noreturn]] void ErrorExitTail(Screen& screen) {
  machine::Console& con = screen.pc.console;
  con.PrintLine();
  con.PrintLine("Thank You for trying Korvanda,");
  con.PrintLine();
  con.Print("                       Press any key to exit");
  screen.WaitForKey();
  screen.ScreenSetup();
  screen.pc.console.Cls();
  throw machine::ProgramExit{1};
}

}  // namespace

void ErrorHandler(Screen& screen, ErrorClass error_class) {
  HandlerScope scope(screen.state);
  OnEveryEntry(screen);
  if (IsPrinterFault(error_class)) {
    PrinterAnswer(screen, error_class);
    return;
  }
  // The fatal screens use the whole screen, whatever band a report had set.
  screen.pc.console.ResetBand();
  FailureLines(screen, error_class);
  ErrorExitTail(screen);
}

}  // namespace korvanda::ui
