// The one-time data load: a 640 x 480 notice screen with the distribution's
// notice text, the apology and a progress bar, while the pre-test file is
// turned into BALL_SET.DTA and the count table.
#include <algorithm>
#include <string>
#include <vector>

#include "reports/data_load.h"
#include "machine/textfile.h"

namespace korvanda::reports {

namespace {

constexpr std::uint8_t kFrameColour = 7;
constexpr std::uint8_t kFillColour = 4;

// Rows a printed line takes: wrapped at the right edge, at least one.
std::size_t RowsOf(std::size_t length, std::size_t cols) { return length == 0 ? 1 : (length + cols - 1) / cols; }

}  // namespace

void FillBox(machine::Display& display, int x0, int y0, int x1, int y1, std::uint8_t colour) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) display.set_pixel(x, y, colour);
  }
}

void ProgressBar::DrawFrame() {
  FillBox(*display_, kLeftPx, kTopPx, kRightPx, kBottomPx, kFrameColour);
  edge_px_ = kLeftPx - 2;
}

void ProgressBar::Step() {
  // The fill stops at the frame's right end. Only the new columns are drawn:
  // the same pixels as filling the whole red box again.
  const int old_edge = edge_px_;
  edge_px_ = std::min(edge_px_ + 2, kRightPx);
  const int from = std::max(old_edge + 1, kLeftPx);
  if (from <= edge_px_) FillBox(*display_, from, kTopPx, edge_px_, kBottomPx, kFillColour);
}

void ShowLoadNotice(machine::Pc& pc) {
  pc.display.SetMode(machine::VideoMode::Graphics640x480x16);
  pc.console.Reset();
  pc.console.SetColors(15, 0);
  pc.console.Locate(1, 1);
  pc.display.SetDac(0, 0, 0, 48);

  const std::vector<std::string> lines = machine::ReadLines(pc.files, "Korvanda.asp");
  // Rows that would scroll off the screen are not printed at all: a long
  // notice then costs no more than a screenful, and shows the same.
  const std::size_t cols = static_cast<std::size_t>(pc.display.cols());
  const std::size_t screen_rows = static_cast<std::size_t>(pc.display.rows());
  constexpr std::size_t kClosingRows = 7;  // blank, two apology lines, three blanks, closing line
  std::size_t total = kClosingRows;
  for (const std::string& line : lines) total += RowsOf(line.size(), cols);
  std::size_t drop = total > screen_rows ? total - screen_rows : 0;
  for (const std::string& line : lines) {
    const std::size_t rows = RowsOf(line.size(), cols);
    if (drop >= rows) {
      drop -= rows;
      continue;
    }
    pc.console.PrintLine(std::string_view(line).substr(drop * cols));
    drop = 0;
  }
  pc.console.PrintLine();
  pc.console.PrintLine(" Please forgive the long data load, but as you will see,");
  pc.console.Print(" it is time well spent. Thank you for waiting.");
  pc.console.SetColors(12, 0);
  pc.console.NewLine();
  for (int i = 0; i < 3; ++i) pc.console.NewLine();
  pc.console.Print("           This DATA LOAD occures only one time during the program.");
}

void RunDataLoad(machine::Pc& pc, data::DrawingStore& store) {
  ProgressBar bar(pc.display);
  // The notice is drawn while the reading begins.
  store.Load({.begin =
                  [&] {
                    ShowLoadNotice(pc);
                    bar.DrawFrame();
                  },
              .step = [&bar] { bar.Step(); }});
}

void TallySubset(ui::Screen& screen, data::DrawingStore& store) {
  machine::Pc& pc = screen.pc;
  RunDataLoad(pc, store);
  screen.EnsureTextMode();
  pc.console.SetColors(14, 6);
  pc.console.Cls();
  const int choice = screen.state.menu_choice;
  const ui::MenuSlot slot = (choice >= 1 && choice < static_cast<int>(screen.state.current_menu.size()))
                                ? screen.state.current_menu[static_cast<std::size_t>(choice)]
                                : ui::MenuSlot{};
  screen.CenterText(2, slot.text);
  pc.console.Locate(10, 1);
  pc.console.Print("Loading Data,");
  pc.console.SetColors(17, 6);
  pc.console.Print(" Please Wait");
  store.CountSubset(slot.code);
}

}  // namespace korvanda::reports
