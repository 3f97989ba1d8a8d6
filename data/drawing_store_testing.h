// The seams of the drawing data that tests and benchmarks use and the
// program does not: how a reading is shared out, a winning list from a
// fixture, and the text-level passes of the pre-test load.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "data/drawing_store.h"

namespace korvanda::data {

struct StoreOptions {
  // How the conversion and the load share out their reading.
  LoadSplit split{};
  // Fills the list in place of WINUMS.DTA when given.
  std::function<void(WinningData&)> winning_list{};
};

// BALL_SET.DTA's bytes for a pre-test text as a file holds it, its items in
// capitals.
std::string BallSetText(std::string_view pretest_text, const ProgressStep& step = {}, const LoadSplit& split = {});
// The count table and BALL_SET.DTA in one pass: write_ball_set gets the
// bytes before a failure of the counting is raised.
void LoadPretestText(std::string_view pretest_text, const std::function<std::string()>& winums,
                     DrawingCountTable& counts, const std::function<void(const std::string&)>& write_ball_set,
                     const ProgressStep& step = {}, const LoadSplit& split = {});

}  // namespace korvanda::data
