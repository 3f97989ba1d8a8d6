// The viewer's line store on Drova.TXT and on 64 copies of it: storing must
// stay linear in the lines (the time per line the same at both sizes).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "machine/textfile.h"
#include "viewer/line_store.h"

namespace korvanda {
namespace {

std::vector<std::string> DrovaLines(int copies) {
  std::ifstream in(std::filesystem::path(KORVANDA_FILES_DIR) / "Drova.TXT", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  const std::string text = s.str();
  std::vector<std::string> lines;
  for (int i = 0; i < copies; ++i) {
    machine::LineReader reader(text);
    while (!reader.AtEnd()) lines.emplace_back(reader.Next());
  }
  return lines;
}

void BM_StoreLines(benchmark::State& state) {
  const std::vector<std::string> lines = DrovaLines(static_cast<int>(state.range(0)));
  viewer::LineStore store;
  for (auto _ : state) {
    store.InitLineStore();
    for (const std::string& line : lines) benchmark::DoNotOptimize(store.StoreLine(line));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
BENCHMARK(BM_StoreLines)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvanda

BENCHMARK_MAIN();
