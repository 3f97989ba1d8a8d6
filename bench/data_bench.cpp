// The drawing data on the shipped 31-year history: the start-up conversion,
// the list load, the one-time load and a tally.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "data/drawing_store.h"
#include "data/drawing_store_testing.h"
#include "data/tally.h"
#include "data/winning_dates.h"
#include "host/cores.h"
#include "reports/data_load.h"
#include "machine/memory.h"
#include "machine/textfile.h"
#include "ui/menus.h"
#include "tests/support/harness.h"

namespace korvanda {
namespace {

void CopyShippedFiles(const testing::TempDir& dir) {
  for (const char* name : {"Drova.TXT", "PreDrova.TXT", "Korvanda.asp"}) {
    std::filesystem::copy_file(std::filesystem::path(KORVANDA_FILES_DIR) / name, dir.path() / name);
  }
}

// A new WINUMS.DTA written to disk (range 1), or one that already holds the
// same lines (range 0: the usual start).
void BM_ConvertWinningFile(benchmark::State& state) {
  testing::Harness h;
  CopyShippedFiles(h.dir);
  data::ConvertWinningFile(h.pc.files);
  for (auto _ : state) {
    if (state.range(0) != 0) {
      state.PauseTiming();
      std::filesystem::remove(h.dir.path() / "WINUMS.DTA");
      state.ResumeTiming();
    }
    data::ConvertWinningFile(h.pc.files);
  }
}
BENCHMARK(BM_ConvertWinningFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The usual start's conversion (WINUMS.DTA already current, the date index
// fed for the load) of a Drova.TXT of 32, 64 and 128 times the shipped
// drawings (range 0: 8, 16 and 32 MB), by the caller alone (range 1: 0)
// and with one or two threads beside it: whether sharing it out pays.
void BM_ConvertLongWinningFile(benchmark::State& state) {
  testing::Harness h;
  CopyShippedFiles(h.dir);
  const std::string drova = h.dir.Read("Drova.TXT");
  std::string drawings, rest;
  for (std::size_t at = 0; at < drova.size();) {
    const std::size_t end = std::min(drova.find('\n', at), drova.size() - 1) + 1;
    const std::string_view line(drova.data() + at, end - at);
    (line.size() > 2 && line[2] == '/' ? drawings : rest) += line;
    at = end;
  }
  std::string longer;
  for (int i = 0; i < state.range(0); ++i) longer += drawings;
  h.dir.Write("Drova.TXT", longer + rest);
  const data::LoadSplit split{.workers = static_cast<int>(state.range(1)), .cores = host::UsableCores()};
  data::WinningIndexKept kept;
  data::ConvertWinningFile(h.pc.files, &kept, split);
  for (auto _ : state) {
    data::ConvertWinningFile(h.pc.files, &kept, split);
    benchmark::DoNotOptimize(kept);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(longer.size()));
}
BENCHMARK(BM_ConvertLongWinningFile)->ArgsProduct({{32, 64, 128}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

void BM_ConvertWinningText(benchmark::State& state) {
  testing::Harness h;
  CopyShippedFiles(h.dir);
  const std::string text = machine::ReadText(h.pc.files, "Drova.TXT");
  for (auto _ : state) benchmark::DoNotOptimize(data::ConvertWinningText(text));
}
BENCHMARK(BM_ConvertWinningText)->Unit(benchmark::kMillisecond);

void BM_LoadWinningList(benchmark::State& state) {
  testing::Harness h;
  CopyShippedFiles(h.dir);
  data::ConvertWinningFile(h.pc.files);
  data::WinningData winning;
  for (auto _ : state) data::LoadWinningList(h.pc.files, winning);
}
BENCHMARK(BM_LoadWinningList)->Unit(benchmark::kMillisecond);

// Notice screen, BALL_SET.DTA and the count table.
void BM_OneTimeLoad(benchmark::State& state) {
  testing::Harness h;
  CopyShippedFiles(h.dir);
  data::ConvertWinningFile(h.pc.files);
  auto drawing = std::make_unique<data::DrawingStore>(h.pc.files);
  reports::RunDataLoad(h.pc, *drawing);
  for (auto _ : state) {
    // A load happens once a store: a fresh one each time.
    state.PauseTiming();
    if (state.range(0) != 0) std::filesystem::remove(h.dir.path() / "BALL_SET.DTA");
    drawing = std::make_unique<data::DrawingStore>(h.pc.files);
    state.ResumeTiming();
    reports::RunDataLoad(h.pc, *drawing);
  }
}
// Range 1: BALL_SET.DTA written to disk anew; 0: it already holds the same lines.
BENCHMARK(BM_OneTimeLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The one reading of PreDrova.TXT alone, on the shipped history and on 4
// and 16 copies of it one after another (range 0), by the caller alone
// (range 1: 0), by one to three workers beside it (1-3) and as the file's
// size and the machine's cores say (-1). Adding workers must never make it
// slower.
void BM_LoadPretestFile(benchmark::State& state) {
  testing::Harness h;
  CopyShippedFiles(h.dir);
  const std::string pretest = h.dir.Read("PreDrova.TXT");
  std::string longer;
  for (int i = 0; i < state.range(0); ++i) longer += pretest;
  h.dir.Write("PreDrova.TXT", longer);
  data::ConvertWinningFile(h.pc.files);
  auto counts = std::make_unique<data::DrawingCountTable>();
  const data::LoadSplit split{.workers = static_cast<int>(state.range(1)), .cores = host::UsableCores()};
  data::BuildBallSetFileAndCounts(h.pc.files, *counts, {}, split);
  for (auto _ : state) data::BuildBallSetFileAndCounts(h.pc.files, *counts, {}, split);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(longer.size()));
}
BENCHMARK(BM_LoadPretestFile)
    ->ArgsProduct({{1, 4, 16}, {0, 1, 2, 3, -1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The reading core on one core, without files or screen: the lines alone,
// the counts alone (its bytes per second are the inner loop's throughput).
void BM_BallSetText(benchmark::State& state) {
  testing::Harness h;
  CopyShippedFiles(h.dir);
  std::string text = machine::ReadText(h.pc.files, "PreDrova.TXT");
  data::ToCapitals(text);
  for (auto _ : state) benchmark::DoNotOptimize(data::BallSetText(text, {}, {.workers = 0}));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_BallSetText)->Unit(benchmark::kMillisecond);

void BM_CountPretestText(benchmark::State& state) {
  testing::Harness h;
  CopyShippedFiles(h.dir);
  std::string text = machine::ReadText(h.pc.files, "PreDrova.TXT");
  data::ToCapitals(text);
  const std::string winums = data::ConvertWinningText(machine::ReadText(h.pc.files, "Drova.TXT"));
  auto counts = std::make_unique<data::DrawingCountTable>();
  for (auto _ : state) data::CountPretestText(text, [&] { return winums; }, *counts, {}, {.workers = 0});
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_CountPretestText)->Unit(benchmark::kMillisecond);

// The date index of WINUMS.DTA, made from its text.
void BM_WinningDateIndex(benchmark::State& state) {
  testing::Harness h;
  CopyShippedFiles(h.dir);
  const std::string winums = data::ConvertWinningText(machine::ReadText(h.pc.files, "Drova.TXT"));
  const data::WinningItems items = data::WinningItemsOf(winums);
  for (auto _ : state) {
    data::WinningDateIndex index(items);
    benchmark::DoNotOptimize(&index);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(winums.size()));
}
BENCHMARK(BM_WinningDateIndex)->Unit(benchmark::kMillisecond);

// The item reader alone over the pre-test file: in memory, and from the
// file a block at a time.
void BM_ItemReader(benchmark::State& state) {
  testing::Harness h;
  CopyShippedFiles(h.dir);
  const std::string text = machine::ReadText(h.pc.files, "PreDrova.TXT");
  for (auto _ : state) {
    machine::ItemReader in(text);
    std::size_t bytes = 0;
    while (!in.AtEnd()) bytes += in.Next().size();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ItemReader)->Unit(benchmark::kMillisecond);

void BM_BlockItemReader(benchmark::State& state) {
  testing::Harness h;
  CopyShippedFiles(h.dir);
  for (auto _ : state) {
    machine::InputFile file(h.pc.files, "PreDrova.TXT");
    machine::BlockItemReader in(file, [](char* bytes, std::size_t size) { data::ToCapitals(bytes, size); });
    std::size_t bytes = 0;
    while (!in.AtEnd()) bytes += in.Next().size();
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_BlockItemReader)->Unit(benchmark::kMillisecond);

// A tally after the load: the heading, the loading message and the sums.
void BM_TallySubset(benchmark::State& state) {
  testing::Harness h;
  CopyShippedFiles(h.dir);
  data::ConvertWinningFile(h.pc.files);
  auto drawing = std::make_unique<data::DrawingStore>(h.pc.files);
  ui::ProgramState shell_state;
  ui::Screen screen(h.pc, shell_state);
  ui::ShowMenu(screen, ui::AnalysisMenuTable(), 9);
  shell_state.menu_choice = 3;
  reports::TallySubset(screen, *drawing);
  for (auto _ : state) reports::TallySubset(screen, *drawing);
}
BENCHMARK(BM_TallySubset)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvanda

// As the program starts: freed memory kept for reuse.
int main(int argc, char** argv) {
  korvanda::machine::TuneMemory();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
