// The data tools on the shipped 31-year history: importing its CSV into an
// empty folder, and checking the shipped files, each as the tool runs them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "datatools/checker.h"
#include "datatools/importer.h"
#include "tests/support/harness.h"

namespace korvanda {
namespace {

void BM_ImportHistoryIntoEmptyFolder(benchmark::State& state) {
  testing::TempDir dir;
  const platform::FileSystem files(dir.path());
  datatools::ImportOptions options;
  options.inputs = {KORVANDA_HISTORY_CSV};
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(dir.path() / "Drova.TXT");
    state.ResumeTiming();
    std::ostringstream out, err;
    datatools::ToolIo io(out, err);
    if (datatools::RunImport(files, options, io) != 0) state.SkipWithError("the import failed");
  }
}

void BM_CheckShippedFiles(benchmark::State& state) {
  const platform::FileSystem files(KORVANDA_FILES_DIR);
  for (auto _ : state) {
    std::ostringstream out, err;
    datatools::ToolIo io(out, err);
    // The shipped history lacks ten drawing days, which the check names.
    if (datatools::RunCheck(files, io) == datatools::kExitUsage) state.SkipWithError("the check failed");
  }
}
BENCHMARK(BM_CheckShippedFiles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvanda

// The import is timed where the shared history is at hand.
int main(int argc, char** argv) {
  if (std::filesystem::exists(KORVANDA_HISTORY_CSV)) {
    benchmark::RegisterBenchmark("BM_ImportHistoryIntoEmptyFolder", korvanda::BM_ImportHistoryIntoEmptyFolder)
        ->Unit(benchmark::kMillisecond);
  } else {
    std::fprintf(stderr, "bench_datatools: no %s, the import is not timed\n", KORVANDA_HISTORY_CSV);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
