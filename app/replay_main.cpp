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

#include "host/cores.h"
#include "host/data_folder.h"
#include "machine/headless.h"
#include "machine/memory.h"
#include "machine/pc.h"
#include "host/png.h"
#include "host/printer_cups.h"
#include "machine/replay.h"
#include "shell/program.h"

namespace {

constexpr char kUsage[] =
    "usage: korvanda-replay [--seed N] [--png FILE] [--printer FILE] [--printer-fault LINE:CODE] [--] KEY...\n";

int Usage(const std::string& why) {
  std::fprintf(stderr, "korvanda-replay: %s\n%s", why.c_str(), kUsage);
  return 2;
}

void Help() {
  std::printf("%s", kUsage);
  std::printf(
      "\nRuns Korvanda without a screen, feeds it the keys, one per argument, each when the\n"
      "program next waits for a key, then prints the screen: the mode, the cursor, each\n"
      "row's characters and attribute bytes, and the banner texts of a graphics screen.\n"
      "A key is one character, a name (Enter Esc Space Backspace Tab F1 Up Down Left Right\n"
      "PgUp PgDn Home End) or a text typed one character at a time; -- ends the options.\n"
      "Exit status: 0 at a key wait, 1 when the program ended, 2 for a usage error.\n"
      "\n"
      "  --seed N                   seed the quick picks with N instead of the time of day\n"
      "  --png FILE                 also write the screen's pixels as a PNG\n"
      "  --printer FILE             printed lines go to FILE instead of the spooler\n"
      "  --printer-fault LINE:CODE  the LINE-th printed line fails with 25 or 27\n"
      "  --help, --version          show this text, or the version\n"
      "\n"
      "Files as for korvanda: the current directory when it holds Drova.TXT, else the data\n"
      "folder. See korvanda-replay(1).\n");
}

// "LINE:CODE" with LINE from 1 and CODE 25 or 27.
bool ParseFault(const std::string& text, int& line, korvanda::platform::ErrorClass& fault) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  char* end = nullptr;
  const long l = std::strtol(text.c_str(), &end, 10);
  if (end != text.c_str() + colon || l < 1 || l > 1000000000L) return false;
  const std::string code = text.substr(colon + 1);
  if (code == "25") {
    fault = korvanda::platform::ErrorClass::PrinterNotReady;
  } else if (code == "27") {
    fault = korvanda::platform::ErrorClass::OutOfPaper;
  } else {
    return false;
  }
  line = static_cast<int>(l);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace korvanda;
  platform::TuneMemory();
  std::vector<platform::Key> script;
  bool seeded = false;
  unsigned long long seed = 0;
  std::string png_path;
  std::string printer_file;
  std::vector<std::pair<int, platform::ErrorClass>> faults;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") {
      ++i;
      break;
    }
    if (arg == "--seed") {
      if (i + 1 >= argc) return Usage("--seed needs a number");
      char* end = nullptr;
      seed = std::strtoull(argv[++i], &end, 10);
      if (end == nullptr || *end != '\0') return Usage("--seed needs a number");
      seeded = true;
    } else if (arg == "--printer") {
      if (i + 1 >= argc) return Usage("--printer needs a file name");
      printer_file = argv[++i];
    } else if (arg == "--printer-fault") {
      int line = 0;
      platform::ErrorClass fault = platform::ErrorClass::PrinterNotReady;
      if (i + 1 >= argc || !ParseFault(argv[i + 1], line, fault)) {
        return Usage("--printer-fault needs LINE:CODE, LINE from 1 and CODE 25 or 27");
      }
      ++i;
      faults.emplace_back(line, fault);
    } else if (arg == "--png") {
      if (i + 1 >= argc) return Usage("--png needs a file name");
      png_path = argv[++i];
    } else if (arg == "--help") {
      Help();
      return 0;
    } else if (arg == "--version") {
      std::printf("korvanda-replay %s\n", KORVANDA_VERSION);
      return 0;
    } else if (arg.rfind("--", 0) == 0) {
      return Usage("unknown option " + arg + " (a key sequence that starts with -- goes after --)");
    } else {
      break;
    }
  }
  for (; i < argc; ++i) {
    for (const platform::Key& k : platform::KeysFromArgument(argv[i])) script.push_back(k);
  }

  const platform::DataFolderChoice data =
      platform::OpenDataFolder(platform::DataFolderPlacesOfProcess(), platform::ShippedFilesFolder());
  if (!data.error.empty()) {
    std::fprintf(stderr, "korvanda-replay: %s\n", data.error.c_str());
    return 2;
  }

  platform::HeadlessPresenter presenter(script);
  platform::RecordingSound sound;
  sound.echo_to_stderr = true;
  // The spooler unless a file stands in for the paper; faults on top of either.
  std::unique_ptr<platform::Printer> paper;
  if (printer_file.empty()) {
    paper = std::make_unique<platform::CupsPrinter>();
  } else {
    paper = std::make_unique<platform::FilePrinter>(printer_file);
  }
  platform::FaultyPrinter printer(*paper);
  for (const auto& [line, fault] : faults) printer.AddFault(line, fault);
  platform::SystemClock system_clock;
  platform::FixedClock fixed_clock(static_cast<double>(seed));
  platform::Clock* clock = seeded ? static_cast<platform::Clock*>(&fixed_clock) : &system_clock;
  platform::Devices devices{&presenter, &sound, &printer, clock, data.dir, platform::UsableCores()};
  platform::Pc pc(devices);
  if (seeded) pc.random.Seed(seed);
  shell::Program program(pc);
  int status = 1;
  try {
    const shell::RunResult r = program.Run();
    for (const std::string& line : shell::SayWhy(r, "")) std::fprintf(stderr, "%s\n", line.c_str());
    status = 1;
  } catch (const platform::InputExhausted&) {
    status = 0;
  }
  std::cout << platform::DumpScreen(pc.display);
  if (!png_path.empty()) {
    std::string error;
    if (!platform::WriteScreenPng(png_path, pc.display, &error)) {
      std::fprintf(stderr, "korvanda-replay: %s\n", error.c_str());
      return 2;
    }
  }
  return status;
}
