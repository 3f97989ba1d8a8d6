// The libFuzzer entry point, and a small driver of its own where the compiler
// has no libFuzzer: files and folders given are replayed; with
// -max_total_time=N (or -runs=N) random inputs are tried for that long.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#include "tests/reports/entry_fuzz.h"
#include "tests/support/files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    korvanda::testing::FuzzEntryOnce(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const std::logic_error& e) {
    std::fprintf(stderr, "violation: %s\n", e.what());
    std::abort();
  }
  return 0;
}

#ifndef KORVANDA_LIBFUZZER
namespace {

int RunFile(const std::filesystem::path& path) {
  const std::string bytes = korvanda::testing::ReadFile(path);
  return LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Inputs made of what the entry cares about: digits, separators, commas,
// blanks, Backspace, Enter, Esc, letters, and now and then any byte.
std::string RandomInput(std::mt19937_64& rng) {
  static const std::string alphabet = "0123456789012345678901234567890123456789---  ,/ax\b\b\x1b\n";
  std::uniform_int_distribution<int> length(0, 80);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> rare(0, 30);
  std::string out;
  for (int i = length(rng); i > 0; --i) out.push_back(rare(rng) == 0 ? static_cast<char>(byte(rng)) : alphabet[pick(rng)]);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  long max_seconds = -1;
  long runs = -1;
  bool replayed = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("-max_total_time=", 0) == 0) {
      max_seconds = std::atol(arg.c_str() + 16);
    } else if (arg.rfind("-runs=", 0) == 0) {
      runs = std::atol(arg.c_str() + 6);
    } else if (std::filesystem::is_directory(arg)) {
      for (const auto& entry : std::filesystem::directory_iterator(arg)) RunFile(entry.path());
      replayed = true;
    } else {
      RunFile(arg);
      replayed = true;
    }
  }
  if (replayed && max_seconds < 0 && runs < 0) return 0;
  if (max_seconds < 0 && runs < 0) runs = 10000;
  std::mt19937_64 rng(std::random_device{}());
  const auto start = std::chrono::steady_clock::now();
  long done = 0;
  for (; runs < 0 || done < runs; ++done) {
    if (max_seconds >= 0 && std::chrono::steady_clock::now() - start > std::chrono::seconds(max_seconds)) break;
    const std::string input = RandomInput(rng);
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
  }
  std::printf("fuzz_reports: %ld inputs, no violation\n", done);
  return 0;
}
#endif
