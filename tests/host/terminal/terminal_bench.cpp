// A full-screen redraw of each mode through the terminal presenter: every
// cell or pixel changes between frames, the output goes to /dev/null.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include "machine/display.h"
#include "host/terminal/terminal.h"

namespace korvanda::platform {
namespace {

struct Bench {
  int master = -1;
  int slave = -1;
  int null = -1;
  Bench() {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    openpty(&master, &slave, nullptr, nullptr, &ws);
    null = open("/dev/null", O_WRONLY);
  }
  ~Bench() {
    for (int fd : {master, slave, null}) {
      if (fd >= 0) close(fd);
    }
  }
};

void Redraw(benchmark::State& state, VideoMode mode, GraphicsProtocol protocol, ColourDepth depth) {
  Bench b;
  if (b.slave < 0 || b.null < 0) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  Display d;
  d.SetMode(mode);
  TerminalOptions options;
  options.depth = depth;
  options.graphics = protocol;
  options.env = [](std::string_view) -> std::optional<std::string> { return std::nullopt; };
  TerminalPresenter p(b.slave, b.null, options);
  p.Attach(d);
  p.Start();
  const ModeGeometry& g = d.geometry();
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    if (g.graphics) {
      for (int y = 0; y < g.height_px; ++y) {
        for (int x = 0; x < g.width_px; ++x) d.set_pixel(x, y, static_cast<std::uint8_t>((x / 8 + y / 8 + frame) & 15));
      }
    } else {
      for (int r = 1; r <= d.rows(); ++r) {
        for (int c = 1; c <= d.cols(); ++c) {
          d.set_cell(r, c,
                     Cell{static_cast<std::uint8_t>('A' + (r + c + frame) % 26), MakeAttr((r + frame) & 15, c & 7)});
        }
      }
    }
    p.Present();
  }
  p.Stop();
}

void BM_Text(benchmark::State& s) {
  Redraw(s, VideoMode::Text80x25, GraphicsProtocol::Symbols, ColourDepth::TrueColour);
}
void BM_Text256(benchmark::State& s) {
  Redraw(s, VideoMode::Text80x25, GraphicsProtocol::Symbols, ColourDepth::Xterm256);
}
void BM_Symbols640x200(benchmark::State& s) {
  Redraw(s, VideoMode::Graphics640x200x16, GraphicsProtocol::Symbols, ColourDepth::TrueColour);
}
void BM_Symbols640x480(benchmark::State& s) {
  Redraw(s, VideoMode::Graphics640x480x16, GraphicsProtocol::Symbols, ColourDepth::TrueColour);
}
void BM_Symbols320x200(benchmark::State& s) {
  Redraw(s, VideoMode::Graphics320x200x256, GraphicsProtocol::Symbols, ColourDepth::TrueColour);
}
void BM_Sixel640x200(benchmark::State& s) {
  Redraw(s, VideoMode::Graphics640x200x16, GraphicsProtocol::Sixel, ColourDepth::TrueColour);
}
void BM_Sixel320x200(benchmark::State& s) {
  Redraw(s, VideoMode::Graphics320x200x256, GraphicsProtocol::Sixel, ColourDepth::TrueColour);
}
void BM_Kitty640x480(benchmark::State& s) {
  Redraw(s, VideoMode::Graphics640x480x16, GraphicsProtocol::Kitty, ColourDepth::TrueColour);
}

BENCHMARK(BM_Text)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Text256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Symbols640x200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Symbols640x480)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Symbols320x200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sixel640x200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sixel320x200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kitty640x480)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvanda::platform

BENCHMARK_MAIN();
