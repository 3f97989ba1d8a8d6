// The document viewer: a file selection over a shaded screen, then the chosen
// file read whole into the line store and shown 23 lines a page under a
// status line, scrolled by the cursor keys, and printed line by line with
// printer faults answered through the error handler.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/screen.h"
#include "viewer/line_store.h"

namespace korvanda::viewer {

inline constexpr std::string_view kHelpFile = "Korvanda.hlp";
inline constexpr int kPageLines = 23;

// The viewer's state, owned by the program.
struct ViewerState {
  std::string viewer_file;  // ViewerFile: empty starts at the file selection
  LineStore store;
  std::vector<LineStore::Handle> line_table;  // line_table[i - 1] holds line i
  int line_count = 0;
  int top_line = 1;
};

// Reads and empties viewer_file; returns when the user leaves the viewer.
void DocumentViewer(ui::Screen& screen, ViewerState& viewer);

// The steps of a view, for the viewer itself and its benchmarks: the named
// file read into the line store under the status line, and one page drawn
// from the top line (EndTune past the end).
void LoadViewerFile(ui::Screen& screen, ViewerState& viewer);
void DrawViewerPage(ui::Screen& screen, ViewerState& viewer);

// E, G, E: three thirty-second notes at 120 quarter notes a minute.
void EndTune(machine::Sound& sound);

}  // namespace korvanda::viewer
