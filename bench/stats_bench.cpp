// The screens against chance on the shipped history (1 times the real one),
// from the key to the finished screen, on one core: each screen's figures
// worked out and drawn into the headless display. The history itself is made
// once a run, after the one-time load (BM_HistoryOfShippedFiles).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>

#include "data/drawings.h"
#include "machine/headless.h"
#include "machine/pc.h"
#include "machine/textfile.h"
#include "reports/reports.h"
#include "stats/stats.h"
#include "tests/support/harness.h"
#include "ui/menus.h"

namespace {

using namespace korvanda;

// The shipped files as the history is made from them: the winning list's
// lines and PreDrova.TXT in capitals.
struct ShippedFiles {
  std::vector<std::string> lines;
  std::string pretest;
  ShippedFiles() {
    const machine::FileSystem files(KORVANDA_FILES_DIR);
    const std::string winums = data::ConvertWinningText(machine::ReadText(files, "Drova.TXT"));
    for (std::size_t at = 0; at < winums.size();) {
      const std::size_t end = winums.find("\r\n", at);
      lines.push_back(winums.substr(at, end - at));
      at = end + 2;
    }
    pretest = machine::ReadText(files, "PreDrova.TXT");
    data::ToCapitals(pretest);
  }
};

const stats::History& Shipped() {
  static const stats::History h = [] {
    const ShippedFiles f;
    return stats::HistoryOf(f.lines, f.pretest);
  }();
  return h;
}

// The tests' headless PC with the program-wide state a screen needs.
struct Bench {
  testing::Harness h;
  ui::ProgramState state;
  ui::Screen screen{h.pc, state};
};

// Each pass: the keys the screen reads, then the screen.
void Screen(benchmark::State& s, std::initializer_list<machine::Key> keys,
            const std::function<void(ui::Screen&, const stats::History&)>& show) {
  const stats::History& h = Shipped();
  Bench b;
  for (auto _ : s) {
    b.h.presenter.Add(keys);
    show(b.screen, h);
  }
}

using machine::keys::Char;
using machine::keys::Enter;
using machine::keys::Space;

void BM_HistoryOfShippedFiles(benchmark::State& s) {
  const ShippedFiles f;
  for (auto _ : s) benchmark::DoNotOptimize(stats::HistoryOf(f.lines, f.pretest));
}
BENCHMARK(BM_HistoryOfShippedFiles)->Unit(benchmark::kMillisecond);

void BM_FairnessScreen(benchmark::State& s) {
  const int code = static_cast<int>(s.range(0));
  Screen(s, {Space}, [code](ui::Screen& sc, const stats::History& h) {
    reports::FairnessScreen(sc, h, {}, ui::SubsetText(code), code);
  });
}
BENCHMARK(BM_FairnessScreen)->Arg(1)->Arg(3)->Arg(4)->Arg(66)->Arg(72)->Unit(benchmark::kMillisecond);

void BM_CompareBallSetsBoth(benchmark::State& s) {
  Screen(s, {Char('1'), Char('3'), Space},
         [](ui::Screen& sc, const stats::History& h) { reports::CompareScreen(sc, h, {}); });
}
BENCHMARK(BM_CompareBallSetsBoth)->Unit(benchmark::kMillisecond);

void BM_AllSubsetsScreen(benchmark::State& s) {
  Screen(s, {Space}, [](ui::Screen& sc, const stats::History& h) {
    reports::AllSubsetsScreen(sc, h, {}, [](int code) { return std::string(ui::SubsetText(code)); });
  });
}
BENCHMARK(BM_AllSubsetsScreen)->Unit(benchmark::kMillisecond);

void BM_GapsScreen(benchmark::State& s) {
  Screen(s, {Space}, [](ui::Screen& sc, const stats::History& h) { reports::GapsScreen(sc, h, {}); });
}
BENCHMARK(BM_GapsScreen)->Unit(benchmark::kMillisecond);

// Both pages: pairs, then triples.
void BM_PairsAndTriplesScreens(benchmark::State& s) {
  Screen(s, {Enter, Enter}, [](ui::Screen& sc, const stats::History& h) { reports::PairsScreen(sc, h, {}); });
}
BENCHMARK(BM_PairsAndTriplesScreens)->Unit(benchmark::kMillisecond);

// All four pages.
void BM_ShapesScreens(benchmark::State& s) {
  Screen(s, {Space, Space, Space, Space},
         [](ui::Screen& sc, const stats::History& h) { reports::ShapesScreen(sc, h, {}); });
}
BENCHMARK(BM_ShapesScreens)->Unit(benchmark::kMillisecond);

void BM_BacktestScreen(benchmark::State& s) {
  stats::PickWay way;
  way.method = static_cast<stats::Method>(s.range(0));
  way.window = 100;
  way.fixed = {3, 14, 22, 27, 35};
  Screen(s, {Space}, [&way](ui::Screen& sc, const stats::History& h) { reports::ShowBacktest(sc, h, {}, way); });
}
BENCHMARK(BM_BacktestScreen)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// A window of the last 1,000 drawings, on the screen that counts most.
void BM_AllSubsetsScreenLast1000(benchmark::State& s) {
  const stats::Window w{stats::Window::Kind::Last, 1000};
  Screen(s, {Space}, [&w](ui::Screen& sc, const stats::History& h) {
    reports::AllSubsetsScreen(sc, h, w, [](int code) { return std::string(ui::SubsetText(code)); });
  });
}
BENCHMARK(BM_AllSubsetsScreenLast1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
