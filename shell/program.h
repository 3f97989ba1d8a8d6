// The program: start-up checks, the main-menu loop with its dispatch, the
// analysis-selection menus, the F1 help and the quit sequence. It owns the
// program-wide state of every subsystem for one run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/drawing_store.h"
#include "graphics/graphics.h"
#include "machine/pc.h"
#include "reports/reports.h"
#include "ui/menus.h"
#include "ui/screen.h"
#include "ui/state.h"
#include "textwin/screen_buffers.h"
#include "viewer/viewer.h"

namespace korvanda::shell {

// How a run ended.
enum class Ending {
  Quit,            // choice 8, or a replay's keys used up
  Failed,          // the error handler's fatal screen
  RefusedDisplay,  // below CGA: a monochrome display or terminal
  RefusedMemory,   // no room for the screen buffers
};

struct RunResult {
  int status = 0;
  Ending ending = Ending::Quit;
  // What went wrong, in plain words; empty after a quit.
  std::string why;
  // Set when a failure struck inside the error handler itself: the
  // machine's own report, printed once the terminal is restored.
  std::string fatal_report;
};

// The lines for standard error once the screen is given back, each starting
// "korvanda: ": why the run ended, then for a refused display the hint that
// names term (the TERM the terminal was detected by; empty for none).
std::vector<std::string> SayWhy(const RunResult& result, std::string_view term);

class Program {
 public:
  explicit Program(machine::Pc& pc) : pc_(pc) { screen_.windows = &windows_; }

  // Runs to the end. InputExhausted (a replay's keys used up) passes through.
  RunResult Run();

  ui::ProgramState& state() { return state_; }
  graphics::GraphicsState& graphics_state() { return graphics_state_; }
  textwin::ScreenBufferState& screen_buffers() { return screen_buffers_; }
  ui::Screen& screen() { return screen_; }
  ui::ScreenWindows& windows() { return windows_; }
  viewer::ViewerState& viewer() { return viewer_; }
  data::DrawingStore& drawing() { return drawing_; }

 private:
  void StartUp();
  void MainLoop();
  // One main-menu pass: false when the user quits.
  bool MainMenu();
  void AnalysisSelection();
  // Draws a menu screen of the selection and reads the choice.
  int SelectionMenu(ui::MenuTable table, int n);
  void RunSubset();
  // The menu of the figures against chance, until MAIN MENU.
  void ChanceMenu();
  void ShowHelp();
  void Quit();
  [[noreturn]] void HandleFailure(machine::ErrorClass error_class, const std::string& why);

  machine::Pc& pc_;
  ui::ProgramState state_{};
  graphics::GraphicsState graphics_state_{};
  textwin::ScreenBufferState screen_buffers_{};
  ui::ScreenWindows windows_{};
  viewer::ViewerState viewer_{};
  reports::ChanceData chance_{};
  std::string fatal_report_;
  Ending ending_ = Ending::Quit;
  std::string why_;
  ui::Screen screen_{pc_, state_};
  data::DrawingStore drawing_{pc_.files, pc_.cores};
  reports::Ranking ranking_{};
};

}  // namespace korvanda::shell
