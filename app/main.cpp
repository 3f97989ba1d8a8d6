// korvanda: the program in a terminal, or in a window where there is none.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "platform/pc.h"
#include "platform/terminal.h"
#include "shell/program.h"

namespace {

using namespace korvanda;

// Runs the program on a presenter and its sound; the presenter is already
// showing. Returns the exit status and the fatal report, if any.
shell::RunResult RunProgram(platform::Presenter& presenter, platform::Sound& sound) {
  platform::AbsentPrinter printer;
  platform::SystemClock clock;
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::current_path(ec);
  if (ec) dir = ".";
  platform::Devices devices{&presenter, &sound, &printer, &clock, dir};
  platform::Pc pc(devices);
  shell::Program program(pc);
  return program.Run();
}

int RunInTerminal() {
  platform::TerminalPresenter presenter(STDIN_FILENO, STDOUT_FILENO, platform::DetectTerminalOptions());
  platform::BellSound sound(presenter);
  shell::RunResult result;
  std::string failure;
  try {
    presenter.Start();
    result = RunProgram(presenter, sound);
  } catch (const platform::ProgramExit& e) {
    result.status = e.status;
  } catch (const std::exception& e) {
    failure = e.what();
    result.status = 2;
  } catch (...) {
    failure = "unexpected failure";
    result.status = 2;
  }
  // The user's terminal comes back before anything is said on it.
  presenter.Stop();
  if (!failure.empty()) std::fprintf(stderr, "korvanda: %s\n", failure.c_str());
  if (!result.fatal_report.empty()) std::fprintf(stderr, "%s\n", result.fatal_report.c_str());
  return result.status;
}

}  // namespace

int main() {
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return RunInTerminal();
  std::fprintf(stderr,
               "korvanda: needs a terminal (standard input and output) or a graphical display "
               "(DISPLAY or WAYLAND_DISPLAY)\n");
  return 2;
}
