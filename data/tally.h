// The one-time data load behind its notice screen, the subset table and the
// tally that the chart and the graph show.
//
// TallySubset: on the first call of a run RunDataLoad (notice, progress bar,
// BALL_SET.DTA, count table); then the heading and the loading message, and
// the chosen row's subset summed from the count table into NumberTally.
#pragma once

#include <array>
#include <cstdint>

#include "data/drawings.h"
#include "platform/pc.h"
#include "shell/screen.h"

namespace korvanda::data {

// Inclusive ranges over the count table's indices.
struct SubsetRow {
  int machine_from = 1, machine_to = 3;
  int set_from = 1, set_to = 6;
  int kind_from = 0, kind_to = 5;
  int position_from = 1, position_to = 5;
  bool operator==(const SubsetRow&) const = default;
};

inline constexpr int kSubsetCodes = 124;

// Rows 1-124 by subset code; entry 0 unused.
const std::array<SubsetRow, kSubsetCodes + 1>& SubsetTable();

// The 39 sums of a row's cells. A range whose start is above its end adds
// nothing; a sum past 32767 is an overflow (Failure of the last class).
NumberTally Tally(const DrawingCountTable& counts, const SubsetRow& row);

// The progress bar of the load notice: a light grey frame, a red fill that
// grows by two pixels a step and stops at the frame's right end.
class ProgressBar {
 public:
  static constexpr int kLeftPx = 390;
  static constexpr int kTopPx = 370;
  static constexpr int kRightPx = 560;
  static constexpr int kBottomPx = 390;

  explicit ProgressBar(platform::Display& display) : display_(&display) {}

  void DrawFrame();
  void Step();
  int edge_px() const { return edge_px_; }

 private:
  platform::Display* display_ = nullptr;
  int edge_px_ = kLeftPx - 2;
};

// Fills the box with corners (x0, y0) and (x1, y1), both included.
void FillBox(platform::Display& display, int x0, int y0, int x1, int y1, std::uint8_t colour);

// The 640 x 480 notice: Korvanda.asp line by line, the apology, the closing line.
void ShowLoadNotice(platform::Pc& pc);
// The notice, the progress bar, BALL_SET.DTA and the count table.
void RunDataLoad(platform::Pc& pc, DrawingData& data);
// Tallies the row chosen last (MenuChoice in CurrentMenu) into data.tally,
// loading the data first on the first call of the run. Leaves the heading
// and the loading message on the text screen.
void TallySubset(shell::Screen& screen, DrawingData& data);

}  // namespace korvanda::data
