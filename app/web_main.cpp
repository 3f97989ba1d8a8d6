// korvanda on a web page: the program on the page's canvas, its files in
// the browser's own storage (the page mounts them before main starts). The
// page passes "--seed N" for index.html?seed=N, as korvanda-replay takes it.
// The bar's "Open results file" calls korvanda_import, korvanda-import's own
// command, while the program waits for a key.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/options.h"
#include "datatools/commands.h"
#include "host/cores.h"
#include "host/web/canvas.h"
#include "machine/memory.h"
#include "machine/pc.h"
#include "host/web/page.h"
#include "host/web/printer.h"
#include "host/web/sound.h"
#include "shell/program.h"

namespace {

using namespace korvanda;

// Where the page keeps the program's files.
constexpr const char* kFolder = "/korvanda";

// The bar's import choices, as the page passes them: one a line,
// "date-order=dmy", "drawing=WORD", "skip-bad", "replace"; as options.
std::vector<std::string> ChoiceOptions(const std::string& choices) {
  std::vector<std::string> args;
  std::istringstream lines(choices);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t eq = line.find('=');
    const std::string key = line.substr(0, eq);
    if ((key == "date-order" || key == "drawing") && eq != std::string::npos && eq + 1 < line.size()) {
      args.push_back("--" + key);
      args.push_back(line.substr(eq + 1));
    } else if (key == "skip-bad" || key == "replace") {
      args.push_back("--" + key);
    }
  }
  return args;
}

// What the bar shows: the summary first, then each refusal, one a line.
// The messages name the bar's controls, not the options they stand for.
std::string Import(const char* name, const char* choices) {
  std::ostringstream out;
  std::ostringstream err;
  datatools::ToolIo io(out, err);
  io.folder_in_names = false;  // the page's folder is its own, not one the user named
  io.choice_words = {{"--date-order dmy", "Date order \"day first\""},
                     {"--date-order mdy", "Date order \"month first\""},
                     {"--date-order ymd", "Date order \"year first\""},
                     {"--date-order", "Date order"},
                     {"--drawing ", "Drawing: "},
                     {"--drawing", "Drawing"},
                     {"--skip-bad", "\"Write the good rows\""},
                     {"--replace", "\"Replace conflicting days\""}};
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  io.today = datatools::Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  try {
    std::vector<std::string> args = {"--dir", kFolder};
    for (std::string& a : ChoiceOptions(choices == nullptr ? "" : choices)) args.push_back(std::move(a));
    // "--" keeps a file named like an option a file.
    args.insert(args.end(), {"--", name});
    datatools::ImportCommand(args, io);
  } catch (const std::exception& e) {
    err << "korvanda-import: " << e.what() << "; nothing written\n";
  } catch (...) {
    err << "korvanda-import: unexpected failure; nothing written\n";
  }
  std::string said = out.str() + err.str();
  while (!said.empty() && said.back() == '\n') said.pop_back();
  return said;
}

}  // namespace

// Imports the results file name (in the current directory) into the data
// folder's Drova.TXT, as the bar's choices say. Returns what the import
// said, malloc'ed: the page frees it.
extern "C" char* korvanda_import(const char* name, const char* choices) {
  const std::string said = Import(name, choices);
  char* copy = static_cast<char*>(std::malloc(said.size() + 1));
  if (copy != nullptr) std::memcpy(copy, said.c_str(), said.size() + 1);
  return copy;
}

int main(int argc, char** argv) {
  machine::TuneMemory();
  bool seeded = false;
  unsigned long long seed = 0;
  // The same grammar as the programs'; only the page's own script calls it.
  const cli::Command command{
      "korvanda", "", "", {cli::Number("--seed", "N", "seed the quick picks with N", seed, seeded)}, "", nullptr};
  std::ostringstream said;
  const cli::Parsed parsed = cli::Parse(command, argc, argv, said, said);
  if (parsed.exit || !parsed.operands.empty()) {
    korvanda_page_ended(2, "seed= needs a whole number");
    return 2;
  }

  host::CanvasPresenter presenter;
  host::WebAudioSound sound(presenter);
  host::BrowserPrinter printer;
  machine::SystemClock system_clock;
  machine::FixedClock fixed_clock(static_cast<double>(seed));
  machine::Clock* clock = seeded ? static_cast<machine::Clock*>(&fixed_clock) : &system_clock;
  machine::Devices devices{&presenter, &sound, &printer, clock, kFolder, host::UsableCores()};
  std::string failure;
  int status = 2;
  try {
    machine::Pc pc(devices);
    if (seeded) pc.random.Seed(seed);
    shell::Program program(pc);
    try {
      const shell::RunResult r = program.Run();
      status = r.status;
      failure = r.why;
      if (!r.fatal_report.empty()) failure += (failure.empty() ? "" : "; ") + r.fatal_report;
    } catch (const machine::ProgramExit& e) {
      status = e.status;
    }
    presenter.Present();
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "unexpected failure";
  }
  korvanda_page_ended(status, failure.c_str());
  return status;
}
