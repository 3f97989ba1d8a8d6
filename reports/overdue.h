// The overdue-numbers screen: for each number 1 to 39 a bar of the winning
// drawings since it last came up, in the 640 x 200 16-colour mode.
#pragma once

#include "data/drawings.h"
#include "graphics/graphics.h"
#include "reports/grid.h"
#include "ui/screen.h"

namespace korvanda::reports {

// Main-menu choice 7. Shows one screen, waits for a key and returns, leaving
// the display in the graphics mode.
void OverdueNumbers(ui::Screen& screen, const graphics::Graphics& gfx, data::DrawingStore& store);

}  // namespace korvanda::reports
