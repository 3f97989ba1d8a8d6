// korvanda: the program in a terminal, or in a window where there is none.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "cli/options.h"
#include "host/host.h"
#include "machine/memory.h"
#include "machine/pc.h"
#include "host/terminal/terminal.h"
#include "host/window/window.h"
#include "shell/program.h"

namespace {

using namespace korvanda;

// The text of the screen's rows that are not blank, as UTF-8 lines.
std::string ScreenText(const machine::Display& display) {
  std::string out;
  for (int r = 1; r <= display.rows(); ++r) {
    std::string row;
    for (int c = 1; c <= display.cols(); ++c) row.push_back(static_cast<char>(display.cell(r, c).ch));
    const std::size_t end = row.find_last_not_of(std::string(" \0\xff", 3));
    if (end == std::string::npos) continue;
    out += machine::Cp437ToUtf8(row.substr(0, end + 1));
    out += '\n';
  }
  return out;
}

// Runs the program on a presenter that is showing. ProgramExit and every
// other escape end here, so the caller can hand the screen back first. A
// run that ends in failure leaves its last screen's text in last_screen.
shell::RunResult RunProgram(machine::Presenter& presenter, machine::Sound& sound, const std::filesystem::path& dir,
                            std::string& failure, std::string& last_screen) {
  shell::RunResult result;
  std::unique_ptr<machine::Pc> pc_owner;
  try {
    host::CupsPrinter printer;
    machine::SystemClock clock;
    machine::Devices devices{&presenter, &sound, &printer, &clock, dir, host::UsableCores()};
    pc_owner = std::make_unique<machine::Pc>(devices);
    shell::Program program(*pc_owner);
    result = program.Run();
  } catch (const machine::ProgramExit& e) {
    result.status = e.status;
  } catch (const std::exception& e) {
    failure = e.what();
    result.status = 2;
  } catch (...) {
    failure = "unexpected failure";
    result.status = 2;
  }
  // The alternate screen goes when the terminal is handed back; a refusal
  // or a failure should not vanish with it.
  if (result.status != 0 && pc_owner != nullptr) last_screen = ScreenText(pc_owner->display);
  return result;
}

// Writes to standard error in a fixed order: the last screen, the failure, then the lines SayWhy
// makes of the result. The status is handed back unchanged, so callers can return it as the exit
// status.
int Report(const shell::RunResult& result, const std::string& failure, const std::string& last_screen) {
  if (!last_screen.empty()) std::fputs(last_screen.c_str(), stderr);
  if (!failure.empty()) std::fprintf(stderr, "korvanda: %s\n", failure.c_str());
  const char* term = std::getenv("TERM");
  // getenv gives null for an unset TERM, so empty text is passed in its place.
  for (const std::string& line : shell::SayWhy(result, term != nullptr ? term : "")) {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
  return result.status;
}

int RunInTerminal(const std::filesystem::path& dir) {
  host::TerminalPresenter presenter(STDIN_FILENO, STDOUT_FILENO, host::DetectTerminalOptions());
  host::Speaker sound(presenter);
  std::string failure, last_screen;
  shell::RunResult result;
  try {
    presenter.Start();
    result = RunProgram(presenter, sound, dir, failure, last_screen);
  } catch (const std::exception& e) {
    failure = e.what();
    result.status = 2;
  }
  // The user's terminal comes back before anything is said on it.
  presenter.Stop();
  return Report(result, failure, last_screen);
}

int RunInWindow(const std::filesystem::path& dir) {
  host::WindowPresenter presenter;
  presenter.SaveScreensIn(dir);
  std::string why;
  if (!presenter.Open(why)) {
    std::fprintf(stderr, "korvanda: cannot open a window: %s\n", why.c_str());
    return 2;
  }
  host::Speaker sound(presenter);
  std::string failure, last_screen;
  const shell::RunResult result = RunProgram(presenter, sound, dir, failure, last_screen);
  return Report(result, failure, last_screen);
}

// Tells whether a display is named, not whether it can be reached, so opening the window can still
// fail later. A variable set to empty text counts as unset: DISPLAY="" with
// WAYLAND_DISPLAY=wayland-0 gives true through the second one.
bool HasGraphicalDisplay() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0';
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

constexpr char kAbout[] =
    "Korvanda analyses the drawings of a \"5 of 39\" lottery game on full screens:\n"
    "in the terminal when standard input and output are one, else in a window\n"
    "(DISPLAY or WAYLAND_DISPLAY). In the window F12 saves the screen as a PNG in\n"
    "the data folder.\n"
    "\n"
    "Its files are read and written in the current directory when it holds\n"
    "Drova.TXT, else in $KORVANDA_DATA, else in $XDG_DATA_HOME/korvanda\n"
    "(~/.local/share/korvanda); that folder is made and filled with the sample\n"
    "files on first use.";

// Where a run started here would work, said in the help.
std::string WhereItWouldWork() {
  const host::DataFolderChoice c = host::ChooseDataFolder(host::DataFolderPlacesOfProcess());
  const std::string where = c.error.empty() ? "Started here, it would work in\n  " + c.dir.string() + "\n\n" : "";
  return where + "See korvanda(1).";
}

}  // namespace

int main(int argc, char** argv) {
  const cli::Command command{"korvanda", "", kAbout, {}, "", WhereItWouldWork};
  const cli::Parsed parsed = cli::Parse(command, argc, argv, std::cout, std::cerr);
  if (parsed.exit) return *parsed.exit;
  if (!parsed.operands.empty()) return cli::UsageError(command, "unexpected argument " + parsed.operands[0], std::cerr);
  machine::TuneMemory();
  const bool in_terminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
  if (!in_terminal && !HasGraphicalDisplay()) {
    std::fprintf(stderr,
                 "korvanda: needs a terminal (standard input and output) or a graphical display "
                 "(DISPLAY or WAYLAND_DISPLAY)\n");
    return 2;
  }
  // Said plainly, before the terminal or the window takes over.
  const host::DataFolderChoice data =
      host::OpenDataFolder(host::DataFolderPlacesOfProcess(), host::ShippedFilesFolder());
  if (!data.error.empty()) {
    std::fprintf(stderr, "korvanda: %s\n", data.error.c_str());
    return 2;
  }
  return in_terminal ? RunInTerminal(data.dir) : RunInWindow(data.dir);
}
