/*
 * Drives one run from the start-up checks to the closing screen and turns however it ends into a
 * RunResult. Control goes down through plain calls, from the loop to a menu to a report, and comes
 * back up either by return or by exception: a help request unwinds to the loop, while failures and
 * early exits unwind to Run. The menus hand their result on through state_, where menu_choice,
 * current_menu and analysis_mode tell the subset report what to show, so these must still hold the
 * last selection when it starts.
 */
#include "shell/program.h"

#include <new>
#include <string>

#include "data/drawings.h"
#include "data/tally.h"
#include "graphics/quick_pick.h"
#include "machine/cp437.h"
#include "machine/failure.h"
#include "reports/data_load.h"
#include "reports/grid.h"
#include "reports/overdue.h"
#include "reports/reports.h"
#include "ui/colours.h"
#include "ui/error_handler.h"
#include "ui/menus.h"
#include "shell/title.h"
#include "viewer/viewer.h"

namespace korvanda::shell {

using machine::Failure;
using machine::HelpKey;

// The two try levels are needed because HandleFailure always leaves by throwing ProgramExit from
// inside an inner catch clause, where the neighbouring clauses cannot catch it; the outer try
// does. StartUp's refusals end in the same place. A return from MainLoop is a plain quit with
// status 0.
RunResult Program::Run() {
  try {
    try {
      StartUp();
      MainLoop();
      return RunResult{};
    } catch (const Failure& f) {
      HandleFailure(f.error_class(), f.what());
    } catch (const std::bad_alloc&) {
      HandleFailure(machine::ErrorClass::OutOfMemory, "out of memory");
    } catch (const std::exception& e) {
      // A fault of the program itself: the handler's "other" screen.
      HandleFailure(machine::ErrorClass::Other, std::string("internal error: ") + e.what());
    }
  } catch (const machine::ProgramExit& e) {
    // The exit supplies the status; the reason comes from the members, which therefore have to be
    // set before the throw.
    return RunResult{e.status, ending_, why_, fatal_report_};
  }
}

// Records the ending and the reason before the error screen runs, so an exit thrown from within
// that screen still reports them. Status 1 is the ordinary failed run, 2 a failure inside the
// handler.
void Program::HandleFailure(machine::ErrorClass error_class, const std::string& why) {
  ending_ = Ending::Failed;
  why_ = why;
  try {
    ui::ErrorHandler(screen_, error_class);
  } catch (const Failure& f) {
    // A failure inside the handler is not caught again: the run ends with
    // the machine's own report.
    fatal_report_ = std::string("korvanda: ") + f.what();
    throw machine::ProgramExit{2};
  }
  // Only printer faults return, and they are answered where the print loop
  // is; one that reaches here has nothing left to continue.
  throw machine::ProgramExit{1};
}

std::vector<std::string> SayWhy(const RunResult& result, std::string_view term) {
  std::vector<std::string> lines;
  if (!result.why.empty()) lines.push_back("korvanda: " + result.why);
  if (result.ending == Ending::RefusedDisplay) {
    const std::string named = term.empty() ? std::string("an empty TERM") : "TERM=" + std::string(term);
    lines.push_back("korvanda: " + named +
                    " gives fewer than 8 colours; if the terminal shows colours, run with KORVANDA_COLORS=16");
  }
  if (!result.fatal_report.empty()) lines.push_back(result.fatal_report);
  // A message may quote a file's line: none of its bytes reaches the terminal raw.
  for (std::string& line : lines) line = machine::VisibleText(line);
  return lines;
}

// The order matters: the screen is set up before any refusal is printed on it, and the display and
// buffer checks pass before the first graphics screen uses both. Each refusal sets ending_ and
// why_ before it throws.
void Program::StartUp() {
  state_.version_text = ui::kVersionText;
  screen_.ScreenSetup();
  pc_.random.Seed(static_cast<std::uint64_t>(pc_.clock.SecondsSinceMidnight()));
  int adapter = 0;
  int mono = 0;
  graphics::Graphics(pc_, graphics_state_).DetectAdapter(adapter, mono);
  if (adapter < graphics::kAdapterCga) {
    pc_.console.PrintLine("Sorry, but you must have a CGA, EGA or VGA display active to run Program.");
    ending_ = Ending::RefusedDisplay;
    why_ = "the display is monochrome: it shows fewer than 8 colours";
    throw machine::ProgramExit{1};
  }
  int reserved = 0;
  // Despite its name, reserved works as an error flag here: 0 means the buffers were obtained,
  // anything else refuses the run.
  textwin::ReserveScreenBuffers(screen_buffers_, 25, 80, reserved);
  if (reserved != 0) {
    pc_.console.PrintLine("Sorry, insufficient memory to run Program.");
    ending_ = Ending::RefusedMemory;
    why_ = "not enough memory for the screen buffers";
    throw machine::ProgramExit{1};
  }
  graphics::Graphics gfx(pc_, graphics_state_);
  graphics::QuickPickScreen(gfx, screen_buffers_);
  drawing_.ConvertAtStart();
}

void Program::MainLoop() {
  for (;;) {
    // The try sits inside the loop, so a help request abandons the screen it came from, however
    // deep, and after the help the main menu is drawn afresh.
    try {
      if (!MainMenu()) return;
    } catch (const machine::HelpRequested&) {
      ShowHelp();
    }
  }
}

bool Program::MainMenu() {
  // ShowHelp leaves help suspended, and a report may leave the display in graphics mode, as the
  // overdue screen does; each pass therefore restores these settings before drawing.
  pc_.keyboard.set_help(HelpKey::On);
  screen_.EnsureTextMode();
  pc_.console.ResetBand();
  pc_.console.SetColors(ui::colour::kTextFg, ui::colour::kTextBg);
  pc_.console.Cls();
  state_.analysis_mode = ui::AnalysisMode::None;
  screen_.ScreenHead();
  pc_.console.Locate(7, 35);
  pc_.console.Print("MAIN MENU");
  ui::ShowMenu(screen_, ui::MainMenuTable(), 9);
  // The F1 line is printed away from the menu, so the cursor is put back where ShowMenu left it
  // before the choice is read.
  screen_.SaveCursor();
  pc_.console.Locate(20, 20);
  pc_.console.Print("Press F1 for HELP.");
  screen_.RestoreCursor();
  ui::ReadMenuChoice(screen_, 9);

  switch (state_.menu_choice) {
    case 1: {
      graphics::Graphics gfx(pc_, graphics_state_);
      reports::WinningGrid(screen_, gfx, drawing_);
      break;
    }
    case 2: reports::TestNumberMatch(screen_, drawing_); break;
    case 3:
      // ShowHelp leaves the help file's name here, which would otherwise carry over into this
      // choice.
      viewer_.viewer_file.clear();
      viewer::DocumentViewer(screen_, viewer_);
      break;
    case 4:
      state_.analysis_mode = ui::AnalysisMode::Graph;
      AnalysisSelection();
      break;
    case 5:
      state_.analysis_mode = ui::AnalysisMode::Chart;
      AnalysisSelection();
      break;
    case 6: {
      graphics::Graphics gfx(pc_, graphics_state_);
      graphics::QuickPickScreen(gfx, screen_buffers_);
      break;
    }
    case 7: {
      graphics::Graphics gfx(pc_, graphics_state_);
      reports::OverdueNumbers(screen_, gfx, drawing_);
      break;
    }
    case 8: Quit(); return false;
    case 9: ChanceMenu(); break;
    default: break;
  }
  return true;
}

int Program::SelectionMenu(ui::MenuTable table, int n) {
  screen_.ScreenHead();
  ui::ShowMenu(screen_, table, n);
  ui::ReadMenuChoice(screen_, n);
  return state_.menu_choice;
}

// Walks down to one subset, whose row is then the current menu choice for RunSubset. For example,
// 7, then set 2, then row 3 reports row 3 of set 2's table, while row 8 there asks for the set
// again. Under 8, row 6 opens one more menu.
void Program::AnalysisSelection() {
  const int choice = SelectionMenu(ui::AnalysisMenuTable(), 9);
  if (choice <= 6) {
    RunSubset();
    return;
  }
  if (choice == 7) {
    for (;;) {
      const int set = SelectionMenu(ui::BallSetMenuTable(), 7);
      if (set == 7) return;
      const int row = SelectionMenu(ui::BallSetTable(set), 9);
      if (row <= 7) {
        RunSubset();
        return;
      }
      if (row == 9) return;
      // 8: PREVIOUS MEMU, the ball-set menu again.
    }
  }
  if (choice == 8) {
    const int machine = SelectionMenu(ui::MachineMenuTable(), 4);
    if (machine == 4) return;
    const int row = SelectionMenu(ui::MachineTable(machine), 7);
    if (row <= 5) {
      RunSubset();
    } else if (row == 6) {
      if (SelectionMenu(ui::MachineBallSetTable(machine), 7) <= 6) RunSubset();
    }
  }
  // 9: MAIN MENU
}

// Call it straight after a selection: another menu in between would change the row that names the
// subset.
void Program::RunSubset() {
  reports::TallySubset(screen_, drawing_);
  pc_.console.SetColors(ui::colour::kTextFg, ui::colour::kTextBg);
  pc_.console.Locate(10, 1);
  pc_.console.Print(std::string(60, ' '));
  // A date window counts only its drawings, and says so at the top right.
  const data::NumberTally* tally = &drawing_.tally();
  // Declared outside the if because tally may point to it until the report returns.
  data::NumberTally windowed{};
  // Chance mode is left out because FairnessScreen receives the window itself.
  if (!chance_.all() && state_.analysis_mode != ui::AnalysisMode::Chance) {
    const ui::MenuSlot& chosen = state_.current_menu[static_cast<std::size_t>(state_.menu_choice)];
    windowed = reports::WindowedTally(reports::HistoryFor(pc_, drawing_, chance_), chance_.window, chosen.code);
    tally = &windowed;
    const std::string name = stats::WindowText(chance_.window);
    // Ends the text in column 80: a name of 20 characters starts in column 61.
    pc_.console.Locate(1, 81 - static_cast<int>(name.size()));
    pc_.console.Print(name);
  }
  if (state_.analysis_mode == ui::AnalysisMode::Chart) {
    reports::FrequencyChart(screen_, *tally, ranking_);
  } else if (state_.analysis_mode == ui::AnalysisMode::Chance) {
    const ui::MenuSlot& chosen = state_.current_menu[static_cast<std::size_t>(state_.menu_choice)];
    const auto& history = reports::HistoryFor(pc_, drawing_, chance_);
    reports::FairnessScreen(screen_, history, chance_.window, chosen.text, chosen.code);
  } else {
    reports::BellCurveGraph(screen_, *tally, ranking_, drawing_);
  }
}

// Only choice 8 comes round again; the others go back to the main menu after one screen. The
// window stays in chance_, so it also limits later graphs and charts.
void Program::ChanceMenu() {
  for (;;) {
    state_.analysis_mode = ui::AnalysisMode::None;
    const std::string window_row = reports::WindowRow(chance_.window);
    // Built anew on each pass, so the row shows a window just chosen.
    const auto rows = ui::ChanceMenuRows(window_row);
    screen_.ScreenHead();
    pc_.console.Locate(7, 24);
    pc_.console.Print("COMPARE THE DRAWINGS WITH CHANCE");
    ui::ShowMenu(screen_, rows, ui::kChanceItems);
    ui::ReadMenuChoice(screen_, ui::kChanceItems);
    const int choice = state_.menu_choice;
    switch (choice) {
      case 1:
        state_.analysis_mode = ui::AnalysisMode::Chance;
        AnalysisSelection();
        return;
      case 2: reports::CompareScreen(screen_, reports::HistoryFor(pc_, drawing_, chance_), chance_.window); return;
      case 3:
        reports::AllSubsetsScreen(screen_, reports::HistoryFor(pc_, drawing_, chance_), chance_.window,
                                  [](int code) { return std::string(ui::SubsetText(code)); });
        return;
      case 4: reports::GapsScreen(screen_, reports::HistoryFor(pc_, drawing_, chance_), chance_.window); return;
      case 5: reports::PairsScreen(screen_, reports::HistoryFor(pc_, drawing_, chance_), chance_.window); return;
      case 6: reports::ShapesScreen(screen_, reports::HistoryFor(pc_, drawing_, chance_), chance_.window); return;
      case 7: reports::BacktestScreen(screen_, reports::HistoryFor(pc_, drawing_, chance_), chance_.window); return;
      case 8:
        // The history first: the newest N are counted in it.
        reports::HistoryFor(pc_, drawing_, chance_);
        reports::ChooseWindow(screen_, chance_);
        reports::ApplyWindow(drawing_, chance_);
        break;  // the menu again, with the new window
      default: return;
    }
  }
}

void Program::ShowHelp() {
  // Stays suspended until MainMenu turns help on again.
  pc_.keyboard.set_help(HelpKey::Suspended);
  screen_.EnsureTextMode();
  pc_.console.ResetBand();
  viewer_.viewer_file = std::string(viewer::kHelpFile);
  viewer::DocumentViewer(screen_, viewer_);
}

void Program::Quit() {
  pc_.console.Cls();
  pc_.display.SetPaletteEntry(0, 0);
  TitleWindow(screen_);
  screen_.WaitForKey();
  pc_.display.SetMode(machine::VideoMode::Text80x25);
  pc_.console.Reset();
  pc_.console.SetColors(ui::colour::kBrightWhite, ui::colour::kBlue);
  pc_.console.Cls();
  pc_.console.Locate(1, 1);
  pc_.console.ShowCursor(true);
  pc_.console.SetCursorShape(1, 8);
}

}  // namespace korvanda::shell
