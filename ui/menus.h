// Table-driven menus: every menu of the program as constant rows, one routine
// that draws a table with its choice prompt, one that reads the chosen item.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "ui/screen.h"

namespace korvanda::ui {

struct MenuRow {
  int row = 0;
  std::string_view text;
  int code = 0;  // SubsetCode
};

using MenuTable = std::span<const MenuRow>;

MenuTable MainMenuTable();
MenuTable AnalysisMenuTable();
MenuTable BallSetMenuTable();
MenuTable BallSetTable(int set);  // set 1 (A) to 6 (F)
MenuTable MachineMenuTable();
MenuTable MachineTable(int machine);  // machine 1 to 3
MenuTable MachineBallSetTable(int machine);

// The text of the menu row that carries a subset code; empty for a code no
// menu offers.
std::string_view SubsetText(int code);

// The menu of the figures against chance; its row 8 reads "DATE WINDOW: "
// and window (which must outlive the rows).
inline constexpr int kChanceItems = 9;
std::array<MenuRow, kChanceItems> ChanceMenuRows(std::string_view window);

// Draws the first n rows and the prompt, filling CurrentMenu slots 1 to n.
void ShowMenu(Screen& screen, MenuTable table, int n);
// Waits for a valid item key and sets MenuChoice.
void ReadMenuChoice(Screen& screen, int n);

}  // namespace korvanda::ui
