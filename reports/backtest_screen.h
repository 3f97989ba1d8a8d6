// Try a way of picking on past drawings: the way (and W, or the fixed pick)
// asked for, then how often its picks matched 0 to 5 numbers beside a fair
// draw's expectation, and the test of the difference.
#pragma once

#include "reports/chance_data.h"

namespace korvanda::reports {

void BacktestScreen(ui::Screen& screen, const stats::History& history, const stats::Window& window);
// The figures of one way, on a cleared text screen; waits for a key.
void ShowBacktest(ui::Screen& screen, const stats::History& history, const stats::Window& window,
                  const stats::PickWay& way);

}  // namespace korvanda::reports
