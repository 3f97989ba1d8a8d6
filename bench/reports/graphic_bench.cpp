// The graphic reports on long histories: a grid page drawn far down the list
// must cost what the first page costs, and the overdue screen stays cheap
// however many drawings there are. Also the drawing of a full text screen
// into pixels, as every window and the web page do for each new screen.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "data/drawing_store.h"
#include "machine/headless.h"
#include "machine/pc.h"
#include "machine/render.h"
#include "reports/grid.h"
#include "reports/overdue.h"
#include "tests/support/harness.h"
#include "ui/screen.h"

namespace {

using namespace korvanda;

data::WinningData MadeList(int count) {
  data::WinningData w;
  for (int k = 0; k < count; ++k) {
    char date[16];
    std::snprintf(date, sizeof date, "%02d/%02d/%02d", 1 + k % 12, 1 + k % 28, 99 - k % 90);
    std::string entry = date;
    for (int i = 0; i < 5; ++i) entry += " " + std::to_string(1 + (k * 7 + i * 8) % 39);
    w.list.push_back(entry);
  }
  w.list.emplace_back();
  w.count = count;
  w.update_line = "Last UpDate of Data Files was " + w.list[0].substr(0, 8);
  return w;
}

// The tests' headless PC, its folder a fresh temporary one, with what a
// screen and the graphics services need.
struct Bench {
  testing::Harness h;
  machine::Pc& pc = h.pc;
  ui::ProgramState state;
  ui::Screen screen{pc, state};
  graphics::GraphicsState graphics_state;
  graphics::Graphics gfx{pc, graphics_state};
};

constexpr int kDrawings = 20'000;

// One page of the grid at the page number given (1 = the newest drawings).
void BM_GridPage(benchmark::State& s) {
  static const data::WinningData list = MadeList(kDrawings);
  Bench b;
  b.pc.display.SetMode(machine::VideoMode::Graphics640x200x16);
  b.pc.console.SetColors(1, 11);
  b.pc.console.SetBand(reports::kFirstGridRow, reports::kLastGridRow);
  const int first = (static_cast<int>(s.range(0)) - 1) * reports::kDrawingsPerPage;
  for (auto _ : s) {
    b.pc.console.Cls();
    int position = first;
    benchmark::DoNotOptimize(reports::DrawGridPage(b.gfx, list, position));
  }
  s.SetItemsProcessed(s.iterations() * reports::kDrawingsPerPage);
}
BENCHMARK(BM_GridPage)->Arg(1)->Arg(500)->Arg(kDrawings / reports::kDrawingsPerPage)->Unit(benchmark::kMicrosecond);

// The whole overdue screen, up to its key, on a history of the given length:
// the report reloads the winning list from WINUMS.DTA, as in the program.
void BM_OverdueScreen(benchmark::State& s) {
  const data::WinningData list = MadeList(static_cast<int>(s.range(0)));
  Bench b;
  std::string winums;
  for (int k = 0; k < list.count; ++k) winums += list.list[static_cast<std::size_t>(k)] + " \r\n";
  b.h.dir.Write("WINUMS.DTA", winums);
  data::DrawingStore store(b.pc.files);
  for (auto _ : s) {
    b.h.presenter.Add(machine::keys::Esc);
    reports::OverdueNumbers(b.screen, b.gfx, store);
  }
}
BENCHMARK(BM_OverdueScreen)->Arg(100)->Arg(kDrawings)->Unit(benchmark::kMicrosecond);
// A text screen of 2,000 cells of every character and colour, drawn whole.
void BM_RenderTextScreen(benchmark::State& s) {
  machine::Display display;
  for (int r = 1; r <= display.rows(); ++r) {
    for (int c = 1; c <= display.cols(); ++c) {
      display.set_cell(r, c,
                       machine::Cell{static_cast<std::uint8_t>(r * 80 + c), static_cast<std::uint8_t>(r * 7 + c)});
    }
  }
  machine::Image image;
  image.order = machine::PixelOrder::Rgba;
  for (auto _ : s) {
    machine::RenderDisplay(display, machine::BlinkPhase{true, false}, image);
    benchmark::DoNotOptimize(image.pixels.data());
  }
  s.SetItemsProcessed(s.iterations() * display.rows() * display.cols());
}
BENCHMARK(BM_RenderTextScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
