// Is each number drawn as often as chance says: one subset as a picture of
// 39 bars against the expected count and its band; and the ball sets or
// machines against each other.
#pragma once

#include <string_view>

#include "reports/chance_data.h"

namespace korvanda::reports {

// Over the tally's screen: the subset's title (row 2), its fairness as
// bars, the test and its verdict; waits for a key.
void FairnessScreen(ui::Screen& screen, const stats::History& history, const stats::Window& window,
                    std::string_view title, int code);

// Asks for ball sets or machines and the kind of drawing, then shows them
// against each other.
void CompareScreen(ui::Screen& screen, const stats::History& history, const stats::Window& window);

}  // namespace korvanda::reports
