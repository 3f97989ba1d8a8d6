// korvanda-replay: runs the whole program headless in the current directory,
// feeding it the keys given as arguments, then prints the screen.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/pc.h"
#include "platform/png.h"
#include "platform/replay.h"
#include "shell/program.h"

namespace {

int Usage(const std::string& why) {
  std::fprintf(stderr, "korvanda-replay: %s\n", why.c_str());
  std::fprintf(stderr,
               "usage: korvanda-replay [--seed N] [--png FILE] [--printer FILE] [--printer-fault LINE:CODE] KEY...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace korvanda;
  std::vector<platform::Key> script;
  bool seeded = false;
  unsigned long long seed = 0;
  std::string png_path;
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
    } else if (arg == "--png") {
      if (i + 1 >= argc) return Usage("--png needs a file name");
      png_path = argv[++i];
    } else if (arg == "--printer" || arg == "--printer-fault") {
      return Usage(arg + " is not available in this build yet");
    } else {
      break;
    }
  }
  for (; i < argc; ++i) {
    for (const platform::Key& k : platform::KeysFromArgument(argv[i])) script.push_back(k);
  }

  platform::HeadlessPresenter presenter(script);
  platform::RecordingSound sound;
  sound.echo_to_stderr = true;
  platform::AbsentPrinter printer;
  platform::SystemClock system_clock;
  platform::FixedClock fixed_clock(static_cast<double>(seed));
  platform::Devices devices{&presenter, &sound, &printer,
                            seeded ? static_cast<platform::Clock*>(&fixed_clock) : &system_clock,
                            std::filesystem::current_path()};
  platform::Pc pc(devices);
  if (seeded) pc.random.Seed(seed);
  shell::Program program(pc);
  int status = 1;
  try {
    const shell::RunResult r = program.Run();
    if (!r.fatal_report.empty()) std::fprintf(stderr, "%s\n", r.fatal_report.c_str());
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
