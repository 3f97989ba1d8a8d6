// The screens of the figures against chance that are tables: every subset
// at once, how long numbers stay away, pairs and triples, and the shapes of
// the drawings. Each waits for a key before it returns.
#pragma once

#include "reports/chance_data.h"

namespace korvanda::reports {

// subset_name gives the menu text of a subset code.
void AllSubsetsScreen(ui::Screen& screen, const stats::History& history, const stats::Window& window,
                      const std::function<std::string(int)>& subset_name);
void GapsScreen(ui::Screen& screen, const stats::History& history, const stats::Window& window);
void PairsScreen(ui::Screen& screen, const stats::History& history, const stats::Window& window);
void ShapesScreen(ui::Screen& screen, const stats::History& history, const stats::Window& window);

}  // namespace korvanda::reports
