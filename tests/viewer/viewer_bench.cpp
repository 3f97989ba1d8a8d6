// What a user waits for in the viewer: loading a file, and a page draw at the
// top, in the middle and at the end of it, for a small and a 2 MB file.
#include <benchmark/benchmark.h>

#include <string>

#include "ui/screen.h"
#include "tests/support/harness.h"
#include "viewer/viewer.h"

namespace korvanda {
namespace {

// About bytes of drawing-day lines, 60 characters each.
std::string TextOf(std::size_t bytes) {
  std::string out;
  out.reserve(bytes + 64);
  for (int i = 0; out.size() < bytes; ++i) {
    std::string line = "FIRST PRE-TEST: 04-01-03-27-29   drawing " + std::to_string(i);
    line.resize(60, '.');
    out += line + "\r\n";
  }
  return out;
}

struct View {
  explicit View(std::size_t bytes) {
    h.dir.Write("Korvanda.doc", TextOf(bytes));
    screen.windows = &windows;
    screen.ScreenSetup();
    viewer.viewer_file = "Korvanda.doc";
  }
  testing::Harness h;
  ui::ProgramState state;
  ui::ScreenWindows windows;
  ui::Screen screen{h.pc, state};
  viewer::ViewerState viewer;
};

void BM_LoadFile(benchmark::State& st) {
  View v(static_cast<std::size_t>(st.range(0)));
  for (auto _ : st) viewer::LoadViewerFile(v.screen, v.viewer);
  st.counters["lines"] = v.viewer.line_count;
  st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations()) * st.range(0));
}
BENCHMARK(BM_LoadFile)->Arg(6'300)->Arg(2'000'000)->Unit(benchmark::kMillisecond);

// where: 0 the first page, 1 the middle (a PgDn's draw), 2 the last (End).
void BM_DrawPage(benchmark::State& st) {
  View v(static_cast<std::size_t>(st.range(0)));
  viewer::LoadViewerFile(v.screen, v.viewer);
  const int n = v.viewer.line_count;
  const int top = st.range(1) == 0 ? 1 : st.range(1) == 1 ? n / 2 : n - 22;
  for (auto _ : st) {
    v.viewer.top_line = top;
    viewer::DrawViewerPage(v.screen, v.viewer);
  }
  st.counters["lines"] = n;
}
BENCHMARK(BM_DrawPage)->ArgsProduct({{6'300, 2'000'000}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvanda

BENCHMARK_MAIN();
