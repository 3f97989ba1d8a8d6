// The program: start-up checks, the main-menu loop with its dispatch, the
// analysis-selection menus, the F1 help and the quit sequence. It owns the
// program-wide state of every subsystem for one run.
#pragma once

#include <string>

#include "data/drawings.h"
#include "graphics/graphics.h"
#include "platform/pc.h"
#include "reports/reports.h"
#include "ui/menus.h"
#include "ui/screen.h"
#include "ui/state.h"
#include "textwin/screen_buffers.h"
#include "viewer/viewer.h"

namespace korvanda::shell {

struct RunResult {
  int status = 0;
  // Set when a failure struck inside the error handler itself: the
  // platform's own report, printed once the terminal is restored.
  std::string fatal_report;
};

class Program {
 public:
  explicit Program(platform::Pc& pc) : pc_(pc) { screen_.windows = &windows_; }

  // Runs to the end. InputExhausted (a replay's keys used up) passes through.
  RunResult Run();

  ui::ProgramState& state() { return state_; }
  graphics::GraphicsState& graphics_state() { return graphics_state_; }
  textwin::ScreenBufferState& screen_buffers() { return screen_buffers_; }
  ui::Screen& screen() { return screen_; }
  ui::ScreenWindows& windows() { return windows_; }
  viewer::ViewerState& viewer() { return viewer_; }
  data::DrawingData& drawing() { return drawing_; }

 private:
  void StartUp();
  void MainLoop();
  // One main-menu pass: false when the user quits.
  bool MainMenu();
  void AnalysisSelection();
  // Draws a menu screen of the selection and reads the choice.
  int SelectionMenu(ui::MenuTable table, int n);
  void RunSubset();
  void ShowHelp();
  // The reports refill the winning list from WINUMS.DTA through this.
  reports::WinningLoader WinningListLoader();
  void Quit();
  void HandleFailure(int code);

  platform::Pc& pc_;
  ui::ProgramState state_{};
  graphics::GraphicsState graphics_state_{};
  textwin::ScreenBufferState screen_buffers_{};
  ui::ScreenWindows windows_{};
  viewer::ViewerState viewer_{};
  std::string fatal_report_;
  ui::Screen screen_{pc_, state_};
  data::DrawingData drawing_{};
  reports::Ranking ranking_{};
};

}  // namespace korvanda::shell
