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
#include "platform/speaker.h"
#include "platform/terminal.h"
#include "platform/window.h"
#include "shell/program.h"

namespace {

using namespace korvanda;

// Runs the program on a presenter that is showing. ProgramExit and every
// other escape end here, so the caller can hand the screen back first.
shell::RunResult RunProgram(platform::Presenter& presenter, platform::Sound& sound, std::string& failure) {
  shell::RunResult result;
  try {
    platform::AbsentPrinter printer;
    platform::SystemClock clock;
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::current_path(ec);
    if (ec) dir = ".";
    platform::Devices devices{&presenter, &sound, &printer, &clock, dir};
    platform::Pc pc(devices);
    shell::Program program(pc);
    result = program.Run();
  } catch (const platform::ProgramExit& e) {
    result.status = e.status;
  } catch (const std::exception& e) {
    failure = e.what();
    result.status = 2;
  } catch (...) {
    failure = "unexpected failure";
    result.status = 2;
  }
  return result;
}

int Report(const shell::RunResult& result, const std::string& failure) {
  if (!failure.empty()) std::fprintf(stderr, "korvanda: %s\n", failure.c_str());
  if (!result.fatal_report.empty()) std::fprintf(stderr, "%s\n", result.fatal_report.c_str());
  return result.status;
}

int RunInTerminal() {
  platform::TerminalPresenter presenter(STDIN_FILENO, STDOUT_FILENO, platform::DetectTerminalOptions());
  // Opened before the terminal is taken over: audio start-up may talk.
  std::unique_ptr<platform::Sound> sound = platform::OpenSound(presenter);
  std::string failure;
  shell::RunResult result;
  try {
    presenter.Start();
    result = RunProgram(presenter, *sound, failure);
  } catch (const std::exception& e) {
    failure = e.what();
    result.status = 2;
  }
  // The user's terminal comes back before anything is said on it.
  presenter.Stop();
  return Report(result, failure);
}

int RunInWindow() {
  platform::WindowPresenter presenter;
  std::string why;
  if (!presenter.Open(why)) {
    std::fprintf(stderr, "korvanda: cannot open a window: %s\n", why.c_str());
    return 2;
  }
  std::unique_ptr<platform::Sound> sound = platform::OpenSound(presenter);
  std::string failure;
  const shell::RunResult result = RunProgram(presenter, *sound, failure);
  return Report(result, failure);
}

bool HasGraphicalDisplay() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0';
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

}  // namespace

int main() {
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return RunInTerminal();
  if (HasGraphicalDisplay()) return RunInWindow();
  std::fprintf(stderr,
               "korvanda: needs a terminal (standard input and output) or a graphical display "
               "(DISPLAY or WAYLAND_DISPLAY)\n");
  return 2;
}
