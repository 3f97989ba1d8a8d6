// The main of a fuzz target built without libFuzzer (gcc, or make test's
// build): every file named, and every file of every folder named, is run
// once through LLVMFuzzerTestOneInput; options (-runs=, -seed=, ...) are
// ignored. A target reports a violation by aborting.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void RunFile(const std::filesystem::path& path) {
  const std::string bytes = korvanda::testing::ReadFile(path);
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  long runs = 0;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path arg = argv[i];
    if (argv[i][0] == '-') continue;
    if (std::filesystem::is_directory(arg)) {
      std::vector<std::filesystem::path> files;
      for (const auto& entry : std::filesystem::directory_iterator(arg)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
      }
      for (const auto& f : files) RunFile(f);
      runs += static_cast<long>(files.size());
    } else {
      RunFile(arg);
      ++runs;
    }
  }
  std::printf("%s: %ld inputs replayed, no violation\n", argv[0], runs);
  return 0;
}
