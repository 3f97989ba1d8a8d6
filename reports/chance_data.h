// What the screens against chance share: the drawings as the figures count
// them, made once a run after the one-time load, and the date window in
// force, which the seed's count screens honour too.
#pragma once

#include <optional>
#include <string>

#include "data/drawing_store.h"
#include "stats/stats.h"
#include "ui/screen.h"

namespace korvanda::reports {

struct ChanceData {
  std::optional<stats::History> history;
  stats::Window window;
  bool all() const { return window.kind == stats::Window::Kind::All; }
};

// The history, made on first need: the one-time load (its notice) first,
// then the winning list and PreDrova.TXT.
const stats::History& HistoryFor(machine::Pc& pc, data::DrawingStore& store, ChanceData& chance);

// The window in force on the store's winning list too, so that the grid,
// the match and the overdue screen count only its drawings.
void ApplyWindow(data::DrawingStore& store, const ChanceData& chance);
// The chart's and the graph's tally of a subset code in the window.
data::NumberTally WindowedTally(const stats::History& history, const stats::Window& window, int code);

// "DATE WINDOW: ALL DRAWINGS." and the like, for the menu row.
std::string WindowRow(const stats::Window& window);

// The screen that sets the window: all drawings, the last N, or from one
// date to another; Esc keeps the one in force.
void ChooseWindow(ui::Screen& screen, ChanceData& chance);

// A count with thousands separated: 10,723.
using stats::Grouped;
// A figure to `decimals` places.
std::string Fixed(double value, int decimals);
// "1 in 3,387" for a chance, or "1 in 1" for certainty.
std::string OneIn(double chance);

// The closing line of a text screen and its key; returns the key.
machine::Key PressAnyKey(ui::Screen& screen, int row = 24);

}  // namespace korvanda::reports
