// Each pass of the viewer: the shaded background, the file selection (skipped
// for the help file), "Loading File" while the file goes into the line store,
// then the page view until Esc (back to the selection, or out for the help
// file) or P (print the file again from disk, then out).
#include "viewer/viewer.h"

#include <array>

#include "machine/failure.h"
#include "machine/keys.h"
#include "machine/textfile.h"
#include "ui/error_handler.h"
#include "textwin/windows.h"

namespace korvanda::viewer {

namespace keys = machine::keys;
using textwin::Border;

namespace {

struct ViewableFile {
  char key = 0;
  std::string_view menu_line;
  std::string_view name;
};

constexpr std::array<ViewableFile, 4> kFiles{{
    {'1', "      1. Korvanda.doc", "Korvanda.doc"},
    {'2', "      2. Drova.txt", "Drova.txt"},
    {'3', "      3. PreDrova.txt", "PreDrova.txt"},
    {'4', "      4. Korvanda.hlp", "Korvanda.hlp"},
}};

constexpr std::string_view kStatusLine = "     <PgDn> <PgUp> <Arrows> = Scroll     <P> = Print File     <Esc> = Exit";
constexpr std::string_view kPrinterPrompt = "Make sure printer is turned on and has paper (press enter when ready).";
constexpr std::uint8_t kShade = 176;
constexpr int kScrollRows = 20;

enum class Outcome { NextPass, Leave };

// Leaving the viewer, by a key, a help request or a failure: the console
// gets its whole screen and its cursor back, and the lines are given back.
void Leave(ui::Screen& screen, ViewerState& viewer) {
  screen.pc.console.ResetBand();
  screen.pc.console.ShowCursor(true);
  viewer.store.ReleaseLineStore();
  viewer.line_table.clear();
  viewer.line_table.shrink_to_fit();
  viewer.line_count = 0;
}

bool IsPrinterFault(const machine::Failure& f) {
  return f.error_class() == machine::ErrorClass::PrinterNotReady || f.error_class() == machine::ErrorClass::OutOfPaper;
}

void ShadedBackground(ui::Screen& screen) {
  textwin::Windows w = screen.Win();
  w.SetUserBorderW(std::string(9, static_cast<char>(kShade)));
  w.SetBorderW(Border::User);
  w.ClearPageW();
  w.SetColorW(7, 5);
  w.OpenW(0, 1, 1, 25, 80);
}

// False when the user leaves with Esc.
bool SelectFile(ui::Screen& screen, ViewerState& viewer) {
  textwin::Windows w = screen.Win();
  w.SetColorW(0, 0);
  w.OpenW(0, 8, 19, 19, 63);
  w.SetBorderW(Border::Double);
  w.SetColorW(3, 1);
  w.OpenW(0, 7, 18, 18, 62);
  w.PrintW("\n");
  w.PrintW("\n");
  w.PrintW("         Select File to View\n");
  w.PrintW("\n");
  for (const ViewableFile& f : kFiles) w.PrintW(std::string(f.menu_line) + "\n");
  w.PrintW("\n");
  w.PrintW(std::string(16, ' ') + "Select 1 thru 4 \n");
  w.PrintAtW("Press Esc to Exit", 14, 19, 33);
  screen.pc.console.Locate(17, 50);

  viewer.viewer_file.clear();
  for (;;) {
    const machine::Key key = screen.GetKey();
    if (key == keys::Esc) return false;
    for (const ViewableFile& f : kFiles) {
      if (key == keys::Char(f.key)) {
        viewer.viewer_file = std::string(f.name);
        return true;
      }
    }
  }
}

}  // namespace

void LoadViewerFile(ui::Screen& screen, ViewerState& viewer) {
  machine::Console& con = screen.pc.console;
  con.SetColors(15, 5);
  con.Print("Loading File");
  screen.pc.presenter.Present();
  screen.Win().CloseLastW();

  viewer.line_table.clear();
  viewer.line_count = 0;
  viewer.store.InitLineStore();
  const std::string text = machine::ReadText(screen.pc.files, viewer.viewer_file);
  for (machine::LineReader lines(text); !lines.AtEnd();) {
    viewer.line_table.push_back(viewer.store.StoreLine(lines.Next()));
    ++viewer.line_count;
  }

  con.Cls();
  con.SetColors(14, 5);
  con.Locate(25, 1);
  con.Print(kStatusLine);
  con.ShowCursor(false);
  con.SetBand(1, 24);
  con.SetColors(15, 5);
  viewer.top_line = 1;
}

void DrawViewerPage(ui::Screen& screen, ViewerState& viewer) {
  if (viewer.top_line > viewer.line_count) {
    EndTune(screen.pc.sound);
    viewer.top_line = viewer.line_count - (kPageLines - 1);
  }
  if (viewer.top_line < 1) viewer.top_line = 1;
  machine::Console& con = screen.pc.console;
  con.Cls();
  for (int i = 0; i < kPageLines; ++i) {
    const int n = viewer.top_line + i;
    if (n <= viewer.line_count) con.Print(viewer.store.FetchLine(viewer.line_table[static_cast<std::size_t>(n - 1)]));
    con.NewLine();
  }
}

namespace {

void PrintFile(ui::Screen& screen, ViewerState& viewer) {
  machine::Console& con = screen.pc.console;
  con.SetColors(15, 14);
  con.Locate(15, 1);
  con.PrintLine(kPrinterPrompt);
  for (;;) {
    const machine::Key key = screen.GetKey();
    screen.state.print_abort = ui::PrintAbort::No;
    if (key == keys::Esc) return;
    if (key == keys::Enter) break;
  }

  // Printed from the file itself, so no line is cut at the store's limit.
  const std::string text = machine::ReadText(screen.pc.files, viewer.viewer_file);
  machine::Printer& printer = screen.pc.printer;
  printer.Open();
  for (machine::LineReader lines(text); !lines.AtEnd();) {
    const std::string_view line = lines.Next();
    try {
      printer.WriteLine(line);
    } catch (const machine::Failure& f) {
      if (!IsPrinterFault(f)) throw;
      ui::ErrorHandler(screen, f.error_class());
    }
    if (screen.state.print_abort == ui::PrintAbort::Abort) break;
  }
  try {
    printer.Close();
  } catch (const machine::Failure& f) {
    if (!IsPrinterFault(f)) throw;
    ui::ErrorHandler(screen, f.error_class());
  }
}

Outcome PageView(ui::Screen& screen, ViewerState& viewer) {
  for (;;) {
    DrawViewerPage(screen, viewer);
    for (bool redraw = false; !redraw;) {
      const machine::Key key = screen.GetKey();
      redraw = true;
      if (key == keys::Up) {
        viewer.top_line -= 1;
      } else if (key == keys::Down) {
        viewer.top_line += 1;
      } else if (key == keys::PgUp) {
        viewer.top_line -= kScrollRows;
      } else if (key == keys::PgDn) {
        viewer.top_line += kScrollRows;
      } else if (key == keys::Home) {
        viewer.top_line = 1;
      } else if (key == keys::End) {
        viewer.top_line = viewer.line_count - (kPageLines - 1);
      } else if (key == keys::Char('P') || key == keys::Char('p')) {
        PrintFile(screen, viewer);
        viewer.viewer_file.clear();
        return Outcome::Leave;
      } else if (key == keys::Esc) {
        const bool help = viewer.viewer_file == kHelpFile;
        viewer.viewer_file.clear();
        viewer.store.ReleaseLineStore();
        return help ? Outcome::Leave : Outcome::NextPass;
      } else {
        redraw = false;
      }
    }
  }
}

Outcome OnePass(ui::Screen& screen, ViewerState& viewer) {
  machine::Console& con = screen.pc.console;
  viewer.line_count = 0;
  // Each pass has the whole screen, so the status row is cleared like the rest.
  con.ResetBand();
  con.Cls();
  ShadedBackground(screen);
  if (viewer.viewer_file != kHelpFile && !SelectFile(screen, viewer)) return Outcome::Leave;
  LoadViewerFile(screen, viewer);
  return PageView(screen, viewer);
}

}  // namespace

void EndTune(machine::Sound& sound) {
  // A thirty-second note at 120 quarter notes a minute lasts 62.5 ms: it
  // sounds for seven eighths of that and rests for the last eighth.
  constexpr int kSoundMs = 55;
  constexpr int kRestMs = 8;
  for (int freq_hz : {1319, 1568, 1319}) sound.Tone(freq_hz, kSoundMs, kRestMs);
}

void DocumentViewer(ui::Screen& screen, ViewerState& viewer) {
  try {
    while (OnePass(screen, viewer) == Outcome::NextPass) {
    }
  } catch (const machine::InputExhausted&) {
    throw;  // a replay stops here: its screen is dumped as it stands
  } catch (...) {
    Leave(screen, viewer);
    throw;
  }
  Leave(screen, viewer);
}

}  // namespace korvanda::viewer
