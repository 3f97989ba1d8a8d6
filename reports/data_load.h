// The one-time data load behind its notice screen, and the subset step that
// the chart and the graph begin with.
//
// TallySubset: on the first call of a run RunDataLoad (notice, progress bar,
// BALL_SET.DTA, count table); then the heading and the loading message, and
// the chosen row's subset summed from the count table into NumberTally.
#pragma once

#include <cstdint>

#include "data/drawing_store.h"
#include "machine/pc.h"
#include "ui/screen.h"

namespace korvanda::reports {

// The progress bar of the load notice: a light grey frame, a red fill that
// grows by two pixels a step and stops at the frame's right end.
class ProgressBar {
 public:
  static constexpr int kLeftPx = 390;
  static constexpr int kTopPx = 370;
  static constexpr int kRightPx = 560;
  static constexpr int kBottomPx = 390;

  explicit ProgressBar(machine::Display& display) : display_(&display) {}

  void DrawFrame();
  void Step();
  int edge_px() const { return edge_px_; }

 private:
  machine::Display* display_ = nullptr;
  int edge_px_ = kLeftPx - 2;
};

// Fills the box with corners (x0, y0) and (x1, y1), both included.
void FillBox(machine::Display& display, int x0, int y0, int x1, int y1, std::uint8_t colour);

// The 640 x 480 notice: Korvanda.asp line by line, the apology, the closing line.
void ShowLoadNotice(machine::Pc& pc);
// The store's one-time load behind the notice and the progress bar; nothing
// once the load has begun in this run.
void RunDataLoad(machine::Pc& pc, data::DrawingStore& store);
// Asks the store for the tally of the row chosen last (MenuChoice in
// CurrentMenu), loading the data first on the first call of the run.
// Leaves the heading and the loading message on the text screen.
void TallySubset(ui::Screen& screen, data::DrawingStore& store);

}  // namespace korvanda::reports
