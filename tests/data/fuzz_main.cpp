// The long random-input run: fuzz_data [-max_total_time=SECONDS] [-runs=N]
// [-seed=N] [CORPUS]. Replays the saved corpus, then random and mutated
// files until the time or the runs are used up; stops at the first input on
// which the program and the reference differ.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "tests/data/random_inputs.h"

int main(int argc, char** argv) {
  double seconds = 0;
  long runs = 0;
  std::uint64_t seed = std::random_device{}();
  std::string corpus = KORVANDA_CORPUS;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("-max_total_time=", 0) == 0) {
      seconds = std::atof(a.c_str() + 16);
    } else if (a.rfind("-runs=", 0) == 0) {
      runs = std::atol(a.c_str() + 6);
    } else if (a.rfind("-seed=", 0) == 0) {
      seed = std::strtoull(a.c_str() + 6, nullptr, 10);
    } else {
      corpus = a;
    }
  }
  if (seconds <= 0 && runs <= 0) runs = 10000;
  const korvanda::testing::RandomRun r = korvanda::testing::RunRandomInputs(corpus, seed, runs, seconds);
  std::printf("seed %llu: %ld inputs%s\n", static_cast<unsigned long long>(seed), r.runs,
              r.failure.empty() ? ", all clean" : "");
  if (!r.failure.empty()) {
    std::printf("%s\n", r.failure.c_str());
    return 1;
  }
  return 0;
}
