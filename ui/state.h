// The shell's program-wide state: one instance, created by the program (or a
// test) and handed to the screens that read or write it.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace korvanda::ui {

// The program's version, as the title and the error screens show it.
inline constexpr std::string_view kVersionText = "1.0 for DOS";

// Which analysis the selection menus lead to.
enum class AnalysisMode { None, Graph, Chart, Chance };
// The word a menu heading names the mode by: "GRAPH", "CHART", "CHANCE", or empty.
std::string_view AnalysisModeName(AnalysisMode mode);

// Whether the user answered a printer message with Esc.
enum class PrintAbort { No, Abort };

struct MenuSlot {
  std::string text;
  int code = 0;  // SubsetCode: 0 when the row only leads elsewhere
};

struct ProgramState {
  std::string version_text{kVersionText};
  AnalysisMode analysis_mode = AnalysisMode::None;
  std::array<MenuSlot, 11> current_menu{};  // CurrentMenu, slots 1 to 10
  int menu_choice = 0;                      // MenuChoice
  std::string key_text;                     // KeyText: the key read last
  PrintAbort print_abort = PrintAbort::No;
  int saved_row = 1;  // SaveCursor / RestoreCursor
  int saved_col = 1;
  bool in_error_handler = false;  // its key waits take F1 as a key
};

}  // namespace korvanda::ui
