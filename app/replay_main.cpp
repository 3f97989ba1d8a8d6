// korvanda-replay: runs the whole program headless in the data folder (the
// current directory when it holds Drova.TXT), feeding it the keys given as
// arguments, then prints the screen.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cli/options.h"
#include "host/host.h"
#include "machine/headless.h"
#include "machine/memory.h"
#include "machine/pc.h"
#include "machine/replay.h"
#include "shell/program.h"

namespace {

constexpr char kAbout[] =
    "Runs Korvanda without a screen, feeds it the keys, one per argument, each when\n"
    "the program next waits for a key, then prints the screen: the mode, the cursor,\n"
    "each row's characters and attribute bytes, and the banner texts of a graphics\n"
    "screen. A key is one character, a name (Enter Esc Space Backspace Tab F1 Up\n"
    "Down Left Right PgUp PgDn Home End) or a text typed one character at a time;\n"
    "a key that begins with - goes after --.";

constexpr char kAfter[] =
    "Exit status: 0 at a key wait, 1 when the program ended, 2 for a usage error.\n"
    "Files as for korvanda: the current directory when it holds Drova.TXT, else the\n"
    "data folder. See korvanda-replay(1).";

// "LINE:CODE" with LINE from 1 and CODE 25 or 27.
bool ParseFault(const std::string& text, int& line, korvanda::machine::ErrorClass& fault) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  char* end = nullptr;
  const long l = std::strtol(text.c_str(), &end, 10);
  // The number has to stop exactly at the colon: "3x:25" stops early and is refused, and ":25"
  // reads as 0, which fails the lower bound. The upper bound keeps the later cast to int in range
  // and also catches the limit value strtol returns on overflow.
  if (end != text.c_str() + colon || l < 1 || l > 1000000000L) return false;
  const std::string code = text.substr(colon + 1);
  if (code == "25") {
    fault = korvanda::machine::ErrorClass::PrinterNotReady;
  } else if (code == "27") {
    fault = korvanda::machine::ErrorClass::OutOfPaper;
  } else {
    return false;
  }
  // Both results are set only on the way to true; a refused text leaves the caller's values as
  // they were.
  line = static_cast<int>(l);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace korvanda;
  machine::TuneMemory();
  std::vector<machine::Key> script;
  bool seeded = false;
  unsigned long long seed = 0;
  std::string png_path;
  std::string printer_file;
  std::vector<std::pair<int, machine::ErrorClass>> faults;
  // The options write straight into the locals above while Parse runs, so those must be declared
  // first.
  const cli::Command command{
      "korvanda-replay",
      "[--] KEY...",
      kAbout,
      {cli::Number("--seed", "N", "seed the quick picks with N, not the time of day", seed, seeded),
       cli::Text("--png", "FILE", "also write the screen's pixels as a PNG", png_path),
       cli::Text("--printer", "FILE", "printed lines go to FILE instead of the spooler", printer_file),
       {"--printer-fault", "LINE:CODE", "the LINE-th printed line fails with 25 or 27",
        [&](const std::string& v) {
          int line = 0;
          machine::ErrorClass fault = machine::ErrorClass::PrinterNotReady;
          if (!ParseFault(v, line, fault)) return false;
          // Kept in a list for now, since the printer that takes the faults is built only after
          // the data folder is open.
          faults.emplace_back(line, fault);
          return true;
        },
        "LINE from 1 and CODE 25 or 27"}},
      kAfter,
      nullptr};
  const cli::Parsed parsed = cli::Parse(command, argc, argv, std::cout, std::cerr);
  if (parsed.exit) return *parsed.exit;
  for (const std::string& argument : parsed.operands) {
    // One argument can give several keys; they join the script in the order typed.
    for (const machine::Key& k : machine::KeysFromArgument(argument)) script.push_back(k);
  }

  // Opened only after the arguments have parsed, so a usage error or a help request ends before
  // the folder is prepared.
  const host::DataFolderChoice data =
      host::OpenDataFolder(host::DataFolderPlacesOfProcess(), host::ShippedFilesFolder());
  if (!data.error.empty()) {
    std::fprintf(stderr, "korvanda-replay: %s\n", data.error.c_str());
    return 2;
  }

  machine::HeadlessPresenter presenter(script);
  machine::RecordingSound sound;
  sound.echo_to_stderr = true;
  // The spooler unless a file stands in for the paper; faults on top of either.
  std::unique_ptr<machine::Printer> paper;
  if (printer_file.empty()) {
    paper = std::make_unique<host::CupsPrinter>();
  } else {
    paper = std::make_unique<machine::FilePrinter>(printer_file);
  }
  // Wraps the chosen printer by reference, so paper is declared before it and outlives it.
  machine::FaultyPrinter printer(*paper);
  for (const auto& [line, fault] : faults) printer.AddFault(line, fault);
  machine::SystemClock system_clock;
  machine::FixedClock fixed_clock(static_cast<double>(seed));
  // The flag decides, not the value, so --seed 0 also fixes the clock. The same seed sets both the
  // clock and the random numbers, which makes a run repeatable.
  machine::Clock* clock = seeded ? static_cast<machine::Clock*>(&fixed_clock) : &system_clock;
  machine::Devices devices{&presenter, &sound, &printer, clock, data.dir, host::UsableCores()};
  machine::Pc pc(devices);
  if (seeded) pc.random.Seed(seed);
  shell::Program program(pc);
  // Any normal return from Run gives 1, whatever status the result carries. Running out of keys at
  // a wait throws InputExhausted, and that is the 0 case.
  int status = 1;
  try {
    const shell::RunResult r = program.Run();
    for (const std::string& line : shell::SayWhy(r, "")) std::fprintf(stderr, "%s\n", line.c_str());
    status = 1;
  } catch (const machine::InputExhausted&) {
    status = 0;
  }
  // pc lives outside the try block, so its display can still be read after the exception has
  // unwound Run.
  std::cout << machine::DumpScreen(pc.display);
  if (!png_path.empty()) {
    std::string error;
    if (!host::WriteScreenPng(png_path, pc.display, &error)) {
      std::fprintf(stderr, "korvanda-replay: %s\n", error.c_str());
      // A failed PNG replaces the run's status with 2, though the text dump has already been
      // printed.
      return 2;
    }
  }
  return status;
}
