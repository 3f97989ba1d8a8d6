// Labels, the number ruler and the height scale, then one pass over the
// drawings from the newest: a number first met in drawing j gets a bar of
// j + 1 cells from row 22 up, capped at row 5. The pass ends once every
// number has its bar.
#include "reports/overdue.h"

#include <algorithm>
#include <array>
#include <string>

namespace korvanda::reports {

namespace {

// The bar rows also serve as the output band and as the base of the scale, so bars, band and scale
// move together when either changes.
constexpr int kBarBottomRow = 22;
constexpr int kBarTopRow = 5;
constexpr int kScaleColumn = 7;
// 22 - 17 = 5, so the last mark lands on kBarTopRow; a change to either bar row needs a matching
// change here.
constexpr int kScaleMarks = 17;

void DrawBar(machine::Console& console, int n, int drawings_since) {
  const int top = std::max(kBarTopRow, kBarBottomRow - drawings_since);
  const std::string block(1, static_cast<char>(kFullBlock));
  console.SetColors(NumberColour(n), kLightCyan);
  for (int row = kBarBottomRow; row >= top; --row) {
    console.Locate(row, n + kNumberColumnOffset);
    console.Print(block);
  }
}

}  // namespace

void OverdueNumbers(ui::Screen& screen, const graphics::Graphics& gfx, data::DrawingStore& store) {
  machine::Pc& pc = screen.pc;
  machine::Console& console = pc.console;
  RequireGraphics640x200(gfx);

  pc.display.SetMode(machine::VideoMode::Graphics640x200x16);
  console.Reset();
  console.SetColors(kBlue, kLightCyan);
  console.Cls();
  std::array<bool, kHighestNumber + 1> seen{};
  screen.CenterText(2, "OVER-DUE NUMBERS");
  console.Locate(3, 5);
  console.Print("number of");
  console.Locate(4, 5);
  console.Print("drawings");
  console.Locate(3, 67);
  console.Print("5 of 39");
  screen.CenterText(3, "(Number of drawings since numbers came up)");
  const data::WinningData& winning = store.ReloadWinning();
  // A line that names a date window is too long to centre clear of the
  // labels on its left: it starts right of them.
  constexpr std::size_t kCentred = 54;
  if (winning.update_line.size() <= kCentred) {
    screen.CenterText(4, winning.update_line);
  } else {
    console.Locate(4, 14);
    console.Print(winning.update_line.substr(0, 66));
  }

  PrintNumberRuler(console, 23);

  console.SetColors(kBlue, kLightCyan);
  console.SetBand(kBarTopRow, kBarBottomRow);
  for (int k = 1; k <= kScaleMarks; ++k) {
    console.Locate(kBarBottomRow - k, kScaleColumn);
    console.Print(" " + std::to_string(k) + " ");
  }
  console.Print("+");
  console.NewLine();

  int unseen = kHighestNumber - kLowestNumber + 1;
  const int available = std::min(winning.count, static_cast<int>(winning.list.size()));
  for (int j = 0; unseen > 0 && j < available; ++j) {
    const std::string& entry = winning.list[static_cast<std::size_t>(j)];
    if (entry.empty()) break;
    ForEachNumber(entry, [&](int n) {
      if (seen[static_cast<std::size_t>(n)]) return;
      seen[static_cast<std::size_t>(n)] = true;
      --unseen;
      DrawBar(console, n, j);
    });
  }

  console.SetColors(kBlue, kLightCyan);
  console.Locate(10, 62);
  console.Print("Press any key");
  console.Locate(11, 62);
  console.Print("to return to");
  console.Locate(12, 62);
  console.Print("the main menu.");
  console.ShowCursor(true);
  screen.WaitForKey();
  console.ResetBand();
}

}  // namespace korvanda::reports
