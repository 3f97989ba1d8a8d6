// The test-number match: every winning drawing listed two to a row with the
// numbers it shares with a test pick highlighted, then a summary of how many
// drawings share 1 to 5 numbers and when the pick won.
#pragma once

#include <array>

#include "data/drawings.h"
#include "reports/report_common.h"
#include "ui/screen.h"

namespace korvanda::reports {

// Runs the report's cycles until Esc or Enter past the last drawing; leaves
// the whole screen cleared as the output band. Refills the winning list once on entry.
void TestNumberMatch(ui::Screen& screen, data::DrawingStore& store);

}  // namespace korvanda::reports
