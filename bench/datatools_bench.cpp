// The data tools on the shipped 31-year history: importing its CSV into an
// empty folder, checking the shipped files, and a publisher's download of
// its last 10,000 drawings imported into the shipped files and compared
// with them, each as the tool runs them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <sstream>

#include "datatools/against.h"
#include "datatools/checker.h"
#include "datatools/importer.h"
#include "tests/support/harness.h"

namespace korvanda {
namespace {

void BM_ImportHistoryIntoEmptyFolder(benchmark::State& state) {
  testing::TempDir dir;
  const machine::FileSystem files(dir.path());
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
  const machine::FileSystem files(KORVANDA_FILES_DIR);
  for (auto _ : state) {
    std::ostringstream out, err;
    datatools::ToolIo io(out, err);
    // The shipped history lacks ten drawing days, which the check names.
    if (datatools::RunCheck(files, io) == datatools::kExitUsage) state.SkipWithError("the check failed");
  }
}
BENCHMARK(BM_CheckShippedFiles)->Unit(benchmark::kMillisecond);

constexpr int kPublisherRows = 10000;

// The history's last rows as a lottery's download: a title, headings, an
// underline, draw numbers, a bonus column, newest first, notes below.
std::string PublisherTable() {
  std::ifstream in(KORVANDA_HISTORY_CSV);
  std::vector<std::string> rows;
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  std::string out =
      "Download Winning Numbers from www.example.org on 6/16/2023 7:42:59 AM\n\n"
      "Draw #,Draw Date,Winning Numbers,Bonus #\n------,---------,---------------,-------\n";
  for (std::size_t i = rows.size() - 1, n = 0; i > 0 && n < kPublisherRows; --i, ++n) {
    const std::string& r = rows[i];  // YYYY-MM-DD,n1,...,n5
    std::string numbers = r.substr(11);
    for (char& c : numbers) c = c == ',' ? ' ' : c;
    out += std::to_string(i) + "," + r.substr(5, 2) + "/" + r.substr(8, 2) + "/" + r.substr(0, 4) + "," + numbers +
           "," + std::to_string(n % 39 + 1) + "\n";
  }
  return out + "\nAll results are unofficial.\n";
}

// Into a copy of the shipped files whose newest 30 drawings are missing:
// the import reads the table and the file, adds 30 and writes.
void BM_ImportPublisherTableIntoShippedFiles(benchmark::State& state) {
  testing::TempDir dir;
  dir.Write("results.csv", PublisherTable());
  std::ifstream shipped(std::string(KORVANDA_FILES_DIR) + "/Drova.TXT", std::ios::binary);
  std::string drova((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
  std::size_t at = 0;
  for (int k = 0; k < 30;) {
    const std::size_t end = drova.find('\n', at) + 1;
    if (end > at + 2 && drova[at + 2] == '/') {
      drova.erase(at, end - at);
      ++k;
    } else {
      at = end;
    }
  }
  const machine::FileSystem files(dir.path());
  datatools::ImportOptions options;
  options.inputs = {(dir.path() / "results.csv").string()};
  for (auto _ : state) {
    state.PauseTiming();
    dir.Write("Drova.TXT", drova);
    state.ResumeTiming();
    std::ostringstream out, err;
    datatools::ToolIo io(out, err);
    if (datatools::RunImport(files, options, io) != 0) state.SkipWithError("the import failed");
  }
}

void BM_CheckAgainstPublisherTable(benchmark::State& state) {
  testing::TempDir dir;
  dir.Write("results.csv", PublisherTable());
  datatools::AgainstOptions options;
  options.table = (dir.path() / "results.csv").string();
  const machine::FileSystem files(KORVANDA_FILES_DIR);
  for (auto _ : state) {
    std::ostringstream out, err;
    datatools::ToolIo io(out, err);
    if (datatools::RunAgainst(files, options, io) != 0) state.SkipWithError("the table and the history differ");
  }
}

}  // namespace
}  // namespace korvanda

// The import is timed where the shared history is at hand.
int main(int argc, char** argv) {
  if (std::filesystem::exists(KORVANDA_HISTORY_CSV)) {
    benchmark::RegisterBenchmark("BM_ImportHistoryIntoEmptyFolder", korvanda::BM_ImportHistoryIntoEmptyFolder)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ImportPublisherTableIntoShippedFiles",
                                 korvanda::BM_ImportPublisherTableIntoShippedFiles)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_CheckAgainstPublisherTable", korvanda::BM_CheckAgainstPublisherTable)
        ->Unit(benchmark::kMillisecond);
  } else {
    std::fprintf(stderr, "bench_datatools: no %s, the import is not timed\n", KORVANDA_HISTORY_CSV);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
