// The frequency chart: how often each number came up in the chosen subset,
// with the five most and the five least frequent numbers. Also the ranking
// of the 39 numbers by count that the bell-curve graph shares.
#pragma once

#include <array>
#include <cstdint>

#include "data/drawings.h"
#include "ui/screen.h"

namespace korvanda::reports {

// RankedCounts and RankedNumbers, places 1 to 39 (entry 0 unused), highest
// count first. A number whose count is 0 stands as 0.
struct Ranking {
  std::array<std::int16_t, 40> counts{};
  std::array<std::int16_t, 40> numbers{};
};

// Rebuilds both lists from the tally with a Shell sort of gaps 19, 9, 4, 2, 1;
// tied numbers stay in the order that sort leaves them.
void RankByCount(const data::NumberTally& tally, Ranking& ranked);

// Draws the chart over the tally's screen (title on row 2) and waits for a key.
void FrequencyChart(ui::Screen& screen, const data::NumberTally& tally, Ranking& ranked);

}  // namespace korvanda::reports
