// A full-screen redraw of each mode through the terminal presenter: every
// cell or pixel changes between frames, the output goes to /dev/null. Each
// mode in every colour depth and terminal kind the presenter serves: block
// symbols at 80 x 25 and 160 x 50 cells, sixels in cells of 10 x 20 and
// 8 x 16 pixels. A frame must take at most 10 ms.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "machine/display.h"
#include "host/terminal/terminal.h"

namespace korvanda::host {
namespace {

// Owns both ends of a pseudo-terminal and a descriptor on /dev/null. They start at -1 and stay
// negative when opening fails; Redraw tests for that before it goes on, and the destructor skips
// such values.
struct Bench {
  int master = -1;
  int slave = -1;
  int null = -1;
  Bench(int rows, int cols, int cell_w, int cell_h) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    // The pixel size is derived from the cells so that the two agree: 160 columns of 8 pixels give
    // 1280, 50 rows of 16 give 800.
    ws.ws_xpixel = static_cast<unsigned short>(cols * cell_w);
    ws.ws_ypixel = static_cast<unsigned short>(rows * cell_h);
    openpty(&master, &slave, nullptr, nullptr, &ws);
    null = open("/dev/null", O_WRONLY);
  }
  ~Bench() {
    for (int fd : {master, slave, null}) {
      if (fd >= 0) close(fd);
    }
  }
};

constexpr double kFrameBudgetMs = 10;
// Each case's milliseconds a frame, from its last (longest) run: any over
// budget makes the run fail.
std::map<std::string, double>& FrameTimes() {
  // Built on first use and kept until the program exits, so main can still read it after the
  // benchmarks have run.
  static std::map<std::string, double> times;
  return times;
}

struct Terminal {
  int rows = 25;
  int cols = 80;
  int cell_w = 8;
  int cell_h = 16;
};

void Redraw(benchmark::State& state, machine::VideoMode mode, GraphicsProtocol protocol, ColourDepth depth,
            Terminal t = Terminal{}) {
  // Declared before the presenter and so destroyed after it: the descriptors stay open as long as
  // the presenter lives.
  Bench b(t.rows, t.cols, t.cell_w, t.cell_h);
  if (b.slave < 0 || b.null < 0) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  machine::Display d;
  d.SetMode(mode);
  TerminalOptions options;
  options.depth = depth;
  options.graphics = protocol;
  // Finds no variable at all, so the environment of the machine that runs the benchmark doesn't
  // come in through this lookup.
  options.env = [](std::string_view) -> std::optional<std::string> { return std::nullopt; };
  TerminalPresenter p(b.slave, b.null, options);
  p.Attach(d);
  p.Start();
  const machine::ModeGeometry& g = d.geometry();
  int frame = 0;
  // The clock runs over the drawing into the display as well as Present, so the milliseconds held
  // against the budget include both.
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    ++frame;
    if (g.graphics) {
      for (int y = 0; y < g.height_px; ++y) {
        // The frame number moves each 8 x 8 block on to the next of 16 colours: x 16, y 8 gives 2
        // + 1 + 1 = 4 in frame 1 and 5 in frame 2.
        for (int x = 0; x < g.width_px; ++x) d.set_pixel(x, y, static_cast<std::uint8_t>((x / 8 + y / 8 + frame) & 15));
      }
    } else {
      for (int r = 1; r <= d.rows(); ++r) {
        for (int c = 1; c <= d.cols(); ++c) {
          // Letter and foreground both move on with the frame: cell 1, 1 holds D in frame 1 (1 + 1
          // + 1 = 3 past A) and E in frame 2.
          d.set_cell(r, c,
                     machine::Cell{static_cast<std::uint8_t>('A' + (r + c + frame) % 26),
                                   machine::MakeAttr((r + frame) & 15, c & 7)});
        }
      }
    }
    p.Present();
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (state.iterations() > 0) {
    // The cell size is part of the key because the two sixel runs of a mode differ in nothing
    // else; without it one would overwrite the other.
    FrameTimes()[machine::ModeName(mode) + ", " + std::string(Name(protocol)) + ", " + std::string(Name(depth)) + ", " +
                 std::to_string(t.cols) + "x" + std::to_string(t.rows) + " cells of " + std::to_string(t.cell_w) + "x" +
                 std::to_string(t.cell_h)] = ms / static_cast<double>(state.iterations());
  }
  p.Stop();
}

constexpr Terminal kLarge{50, 160, 8, 16};
constexpr Terminal kCells10x20{25, 80, 10, 20};
constexpr Terminal kCells8x16{25, 80, 8, 16};

void BM_Text(benchmark::State& s) {
  Redraw(s, machine::VideoMode::Text80x25, GraphicsProtocol::Symbols, ColourDepth::TrueColour);
}
void BM_Text256(benchmark::State& s) {
  Redraw(s, machine::VideoMode::Text80x25, GraphicsProtocol::Symbols, ColourDepth::Xterm256);
}
void BM_Text16(benchmark::State& s) {
  Redraw(s, machine::VideoMode::Text80x25, GraphicsProtocol::Symbols, ColourDepth::Ansi16);
}

// Symbols: every graphics mode in each depth, and at 160 x 50 cells.
void BM_Symbols(benchmark::State& s) {
  const machine::VideoMode modes[] = {machine::VideoMode::Graphics640x200x16, machine::VideoMode::Graphics640x480x16,
                                      machine::VideoMode::Graphics320x200x256};
  const ColourDepth depths[] = {ColourDepth::TrueColour, ColourDepth::Xterm256, ColourDepth::Ansi16};
  // The first two arguments are indexes into these arrays, so the lists given to ArgsProduct must
  // stay within 0 to 2. With the two sizes they make 3 x 3 x 2 = 18 cases.
  const machine::VideoMode mode = modes[s.range(0)];
  const ColourDepth depth = depths[s.range(1)];
  s.SetLabel(machine::ModeName(mode) + " " + std::string(Name(depth)) + (s.range(2) ? " 160x50" : " 80x25"));
  Redraw(s, mode, GraphicsProtocol::Symbols, depth, s.range(2) ? kLarge : Terminal{});
}

void BM_Sixel640x200(benchmark::State& s) {
  Redraw(s, machine::VideoMode::Graphics640x200x16, GraphicsProtocol::Sixel, ColourDepth::TrueColour, kCells10x20);
}
void BM_Sixel640x200Cells8x16(benchmark::State& s) {
  Redraw(s, machine::VideoMode::Graphics640x200x16, GraphicsProtocol::Sixel, ColourDepth::TrueColour, kCells8x16);
}
void BM_Sixel320x200(benchmark::State& s) {
  Redraw(s, machine::VideoMode::Graphics320x200x256, GraphicsProtocol::Sixel, ColourDepth::TrueColour, kCells10x20);
}
void BM_Sixel320x200Cells8x16(benchmark::State& s) {
  Redraw(s, machine::VideoMode::Graphics320x200x256, GraphicsProtocol::Sixel, ColourDepth::TrueColour, kCells8x16);
}
void BM_Kitty640x480(benchmark::State& s) {
  Redraw(s, machine::VideoMode::Graphics640x480x16, GraphicsProtocol::Kitty, ColourDepth::TrueColour);
}

BENCHMARK(BM_Text)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Text256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Text16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Symbols)->ArgsProduct({{0, 1, 2}, {0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sixel640x200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sixel640x200Cells8x16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sixel320x200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sixel320x200Cells8x16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kitty640x480)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvanda::host

// The exit status is 1 when a case is over budget, which the library's stock main would not
// report. A filter on the command line narrows this check too, since a case that didn't run has no
// entry.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  int over = 0;
  for (const auto& [name, ms] : korvanda::host::FrameTimes()) {
    // A frame of exactly 10 ms still passes.
    if (ms <= korvanda::host::kFrameBudgetMs) continue;
    std::fprintf(stderr, "%s: %.1f ms a frame, over %g\n", name.c_str(), ms, korvanda::host::kFrameBudgetMs);
    ++over;
  }
  return over == 0 ? 0 : 1;
}
