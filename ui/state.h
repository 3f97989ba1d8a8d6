// The shell's program-wide state: one instance, created by the program (or a
// test) and handed to the screens that read or write it.
#pragma once

#include <array>
#include <string>

namespace korvanda::ui {

struct MenuSlot {
  std::string text;
  int code = 0;  // SubsetCode: 0 when the row only leads elsewhere
};

struct ProgramState {
  std::string version_text = "1.0 for DOS";
  std::string analysis_mode;                 // "", "GRAPH" or "CHART"
  std::array<MenuSlot, 11> current_menu{};   // CurrentMenu, slots 1 to 10
  int menu_choice = 0;                       // MenuChoice
  std::string key_text;                      // KeyText: the key read last
  std::string print_abort;                   // PrintAbort: "" or "Abort"
  int saved_row = 1;                         // SaveCursor / RestoreCursor
  int saved_col = 1;
  bool in_error_handler = false;             // its key waits take F1 as a key
};

}  // namespace korvanda::ui
