// korvanda-export's figures against chance: the same figures as the screens
// of COMPARE THE DRAWINGS WITH CHANCE., for scripts, as CSV or JSON.
#pragma once

#include <string>
#include <vector>

#include <optional>

#include "cli/options.h"
#include "datatools/exporter.h"
#include "datatools/tool_io.h"
#include "machine/files.h"
#include "stats/stats.h"

namespace korvanda::datatools {

struct StatsOptions {
  ExportFormat format = ExportFormat::Csv;
  std::vector<std::string> operands;  // the command and its words: fairness 1, compare sets test, ...
  stats::Window window;
  stats::PickWay pick;  // the back-test's window, fixed pick and seed
};

// Whether word names one of the figures.
bool IsStatsCommand(const std::string& word);

// The window's options as given, checked together once all are read.
struct WindowWords {
  std::optional<int> last;
  std::optional<int> from, to;  // day numbers
};
// --last, --from, --to, --w, --pick and --seed.
std::vector<cli::Option> FigureOptions(StatsOptions& figures, WindowWords& window);
// The window the words give; an empty result when they agree, else what is wrong.
std::string SetWindow(const WindowWords& words, stats::Window& window);

// Reads the operands, the window and the pick's words (--w, --pick, --seed);
// an empty result when they are good, else what is wrong.
std::string CheckStatsOperands(const StatsOptions& options);

int RunStatsExport(const machine::FileSystem& files, const StatsOptions& options, ToolIo& io);

// The history of the folder's files; raises what their reading raises.
stats::History HistoryOfFiles(const machine::FileSystem& files);

}  // namespace korvanda::datatools
