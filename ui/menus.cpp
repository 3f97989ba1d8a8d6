/*
 * Keeps the menus as constant rows and runs them in two steps. ShowMenu draws the first n rows of
 * a table and copies them into state.current_menu; ReadMenuChoice then waits for a key and puts
 * the item number into state.menu_choice, which indexes the slots just filled. Both need the same
 * n, since ReadMenuChoice tests the key against n alone and does not look at the slots. SubsetText
 * goes the other way, from a row's code back to its text.
 */
#include "ui/menus.h"

#include <array>
#include <string>

namespace korvanda::ui {

namespace {

constexpr std::array<MenuRow, 9> kMain{{
    {11, "SHOW VELOR DROVA WINNING NUMBERS ON GRID CHART.", 0},
    {12, "RUN ANALYSIS OF PAST WINNING NUMBERS.", 0},
    {13, "VIEW DOCUMENTATION AND DATA FILES (with print option).", 0},
    {14, "USE GRAPH TO ARRANGE NUMBERS IN BELL CURVE.", 0},
    {15, "USE CHART TO SHOW HOW OFTEN NUMBERS HAVE COME UP.", 0},
    {16, "QUICK PICK.", 0},
    {17, "OVERDUE NUMBERS", 0},
    {18, "QUIT.", 0},
    {19, "COMPARE THE DRAWINGS WITH CHANCE.", 0},
}};

// Items 1 to 6 carry subset codes equal to their item numbers. The last three name other menus and
// carry 0, which SubsetText does not look up.
constexpr std::array<MenuRow, 9> kAnalysis{{
    {11, "ALL WINNING NUMBERS.", 1},
    {12, "ALL TEST NUMBERS.", 2},
    {13, "ALL WINNING AND TEST NUMBERS.", 3},
    {14, "JUST USING FIRST BALL FROM EACH WINNING NUMBER.", 4},
    {15, "JUST USING FIRST BALL FROM ALL TEST DRAWINGS.", 5},
    {16, "USING FIRST BALL FROM ALL TEST AND WINNING NUMBERS.", 6},
    {17, "SELECT BALL SET DATA.", 0},
    {18, "SELECT MACHINE NUMBER DATA.", 0},
    {19, "MAIN MENU.", 0},
}};

constexpr std::array<MenuRow, 7> kBallSetMenu{{
    {11, "SELECT DATA FOR BALL SET A", 0},
    {12, "SELECT DATA FOR BALL SET B", 0},
    {13, "SELECT DATA FOR BALL SET C", 0},
    {14, "SELECT DATA FOR BALL SET D", 0},
    {15, "SELECT DATA FOR BALL SET E", 0},
    {16, "SELECT DATA FOR BALL SET F", 0},
    {17, "MAIN MENU", 0},
}};

// The codes run on without a gap, seven to a set: item i of set s has 59 + 7 * (s - 1) + (i - 1).
// Set C, item 4, gives 59 + 14 + 3 = 76. Items 8 and 9 have 0.
constexpr std::array<std::array<MenuRow, 9>, 6> kBallSet{{
    {{
        {11, "BALL SET A - WINNING NUMBERS", 59},
        {12, "BALL SET A - TEST NUMBERS", 60},
        {13, "BALL SET A - WINNING AND TEST NUMBERS", 61},
        {14, "BALL SET A - MACHINE ONE", 62},
        {15, "BALL SET A - MACHINE TWO", 63},
        {16, "BALL SET A - MACHINE THREE", 64},
        {17, "BALL SET A - FIRST BALL ONLY", 65},
        {18, "PREVIOUS MEMU", 0},
        {19, "MAIN MENU", 0},
    }},
    {{
        {11, "BALL SET B - WINNING NUMBERS", 66},
        {12, "BALL SET B - TEST NUMBERS", 67},
        {13, "BALL SET B - WINNING AND TEST NUMBERS", 68},
        {14, "BALL SET B - MACHINE ONE", 69},
        {15, "BALL SET B - MACHINE TWO", 70},
        {16, "BALL SET B - MACHINE THREE", 71},
        {17, "BALL SET B - FIRST BALL ONLY", 72},
        {18, "PREVIOUS MEMU", 0},
        {19, "MAIN MENU", 0},
    }},
    {{
        {11, "BALL SET C - WINNING NUMBERS", 73},
        {12, "BALL SET C - TEST NUMBERS", 74},
        {13, "BALL SET C - WINNING AND TEST NUMBERS", 75},
        {14, "BALL SET C - MACHINE ONE", 76},
        {15, "BALL SET C - MACHINE TWO", 77},
        {16, "BALL SET C - MACHINE THREE", 78},
        {17, "BALL SET C - FIRST BALL ONLY", 79},
        {18, "PREVIOUS MEMU", 0},
        {19, "MAIN MENU", 0},
    }},
    {{
        {11, "BALL SET D - WINNING NUMBERS", 80},
        {12, "BALL SET D - TEST NUMBERS", 81},
        {13, "BALL SET D - WINNING AND TEST NUMBERS", 82},
        {14, "BALL SET D - MACHINE ONE", 83},
        {15, "BALL SET D - MACHINE TWO", 84},
        {16, "BALL SET D - MACHINE THREE", 85},
        {17, "BALL SET D - FIRST BALL ONLY", 86},
        {18, "PREVIOUS MEMU", 0},
        {19, "MAIN MENU", 0},
    }},
    {{
        {11, "BALL SET E - WINNING NUMBERS", 87},
        {12, "BALL SET E - TEST NUMBERS", 88},
        {13, "BALL SET E - WINNING AND TEST NUMBERS", 89},
        {14, "BALL SET E - MACHINE ONE", 90},
        {15, "BALL SET E - MACHINE TWO", 91},
        {16, "BALL SET E - MACHINE THREE", 92},
        {17, "BALL SET E - FIRST BALL ONLY", 93},
        {18, "PREVIOUS MEMU", 0},
        {19, "MAIN MENU", 0},
    }},
    {{
        {11, "BALL SET F - WINNING NUMBERS", 94},
        {12, "BALL SET F - TEST NUMBERS", 95},
        {13, "BALL SET F - WINNING AND TEST NUMBERS", 96},
        {14, "BALL SET F - MACHINE ONE", 97},
        {15, "BALL SET F - MACHINE TWO", 98},
        {16, "BALL SET F - MACHINE THREE", 99},
        {17, "BALL SET F - FIRST BALL ONLY", 100},
        {18, "PREVIOUS MEMU", 0},
        {19, "MAIN MENU", 0},
    }},
}};

constexpr std::array<MenuRow, 4> kMachineMenu{{
    {12, "SELECT DATA FOR MACHINE NUMBER ONE.", 0},
    {13, "SELECT DATA FOR MACHINE NUMBER TWO.", 0},
    {14, "SELECT DATA FOR MACHINE NUMBER THREE.", 0},
    {15, "MAIN MENU", 0},
}};

// From machine to machine the first three codes go up by 13 (7, 20, 33) but the next two by 1
// (122, 123 and 56, 57), so no single step gives them all.
constexpr std::array<std::array<MenuRow, 7>, 3> kMachine{{
    {{
        {12, "MACHINE ONE - WINNING NUMBERS", 7},
        {13, "MACHINE ONE - TEST NUMBERS", 8},
        {14, "MACHINE ONE - TEST AND WINNING NUMBERS", 9},
        {15, "MACHINE ONE - FIRST BALL FROM WINNING NUMBERS", 122},
        {16, "MACHINE ONE - FIRST BALL FROM ALL SETS", 56},
        {17, "MACHINE ONE - SELECT BALL SET DATA", 0},
        {18, "MAIN MENU", 0},
    }},
    {{
        {12, "MACHINE TWO - WINNING NUMBERS", 20},
        {13, "MACHINE TWO - TEST NUMBERS", 21},
        {14, "MACHINE TWO - TEST AND WINNING NUMBERS", 22},
        {15, "MACHINE TWO - FIRST BALL FROM WINNING NUMBERS", 123},
        {16, "MACHINE TWO - FIRST BALL FROM ALL SETS", 57},
        {17, "MACHINE TWO - SELECT BALL SET DATA", 0},
        {18, "MAIN MENU", 0},
    }},
    {{
        {12, "MACHINE THREE - WINNING NUMBERS.", 33},
        {13, "MACHINE THREE - TEST NUMBERS.", 34},
        {14, "MACHINE THREE - TEST AND WINNING NUMBERS.", 35},
        {15, "MACHINE THREE - FIRST BALL FROM WINNING NUMBERS", 124},
        {16, "MACHINE THREE - FIRST BALL FROM ALL SETS.", 58},
        {17, "MACHINE THREE - SELECT BALL SET DATA.", 0},
        {18, "MAIN MENU", 0},
    }},
}};

// The codes repeat those of kBallSet: set A with machine one is 62 in both. Change one table and
// the other must follow, or the same choice would stand for two subsets.
constexpr std::array<MenuRow, 7> kMachineBallSet[3] = {
    {{
        {11, "MACHINE ONE - BALL SET A", 62},
        {12, "MACHINE ONE - BALL SET B", 69},
        {13, "MACHINE ONE - BALL SET C", 76},
        {14, "MACHINE ONE - BALL SET D", 83},
        {15, "MACHINE ONE - BALL SET E", 90},
        {16, "MACHINE ONE - BALL SET F", 97},
        {17, "MAIN MENU", 0},
    }},
    {{
        {11, "MACHINE TWO - BALL SET A", 63},
        {12, "MACHINE TWO - BALL SET B", 70},
        {13, "MACHINE TWO - BALL SET C", 77},
        {14, "MACHINE TWO - BALL SET D", 84},
        {15, "MACHINE TWO - BALL SET E", 91},
        {16, "MACHINE TWO - BALL SET F", 98},
        {17, "MAIN MENU", 0},
    }},
    {{
        {11, "MACHINE THREE - BALL SET A", 64},
        {12, "MACHINE THREE - BALL SET B", 71},
        {13, "MACHINE THREE - BALL SET C", 78},
        {14, "MACHINE THREE - BALL SET D", 85},
        {15, "MACHINE THREE - BALL SET E", 92},
        {16, "MACHINE THREE - BALL SET F", 99},
        {17, "MAIN MENU", 0},
    }},
};

}  // namespace

MenuTable MainMenuTable() { return kMain; }

// Searches the analysis menu, the ball sets, then the machines, and stops at the first hit. Code
// 62 gives "BALL SET A - MACHINE ONE"; kMachineBallSet is left out because its codes are all found
// among the ball sets. Code 123 passes those and is found under machine two.
std::string_view SubsetText(int code) {
  // Without this, code 0 would match the first row that only leads to another menu.
  if (code <= 0) return {};
  const auto find = [code](MenuTable t) -> std::string_view {
    for (const MenuRow& r : t) {
      if (r.code == code) return r.text;
    }
    return {};
  };
  std::string_view found = find(kAnalysis);
  for (int k = 1; k <= 6 && found.empty(); ++k) found = find(BallSetTable(k));
  for (int m = 1; m <= 3 && found.empty(); ++m) found = find(MachineTable(m));
  return found;
}

// ShowMenu takes a span over these rows, so the caller must hold the returned array as long as the
// span is in use.
std::array<MenuRow, kChanceItems> ChanceMenuRows(std::string_view window) {
  return {{
      {11, "IS EACH NUMBER DRAWN AS OFTEN AS CHANCE SAYS?", 0},
      {12, "DO THE BALL SETS OR MACHINES DIFFER?", 0},
      {13, "ALL SUBSETS AT ONCE.", 0},
      {14, "HOW LONG NUMBERS STAY AWAY.", 0},
      {15, "PAIRS AND TRIPLES.", 0},
      {16, "SHAPES OF THE DRAWINGS: SUMS, ODD AND EVEN, LOW AND HIGH, NEIGHBOURS.", 0},
      {17, "TRY A WAY OF PICKING ON PAST DRAWINGS.", 0},
      {18, window, 0},
      {19, "MAIN MENU.", 0},
  }};
}
MenuTable AnalysisMenuTable() { return kAnalysis; }
MenuTable BallSetMenuTable() { return kBallSetMenu; }
// A set outside 1 to 6 throws std::out_of_range; 0 does so too, as -1 becomes a huge index in the
// unsigned cast.
MenuTable BallSetTable(int set) { return kBallSet.at(static_cast<std::size_t>(set - 1)); }
MenuTable MachineMenuTable() { return kMachineMenu; }
MenuTable MachineTable(int machine) { return kMachine.at(static_cast<std::size_t>(machine - 1)); }
// The remainder folds higher numbers back, so 4 gives machine one's table. The machine must be at
// least 1.
MenuTable MachineBallSetTable(int machine) { return kMachineBallSet[static_cast<std::size_t>((machine - 1) % 3)]; }

// If n exceeds the table, only the existing rows are drawn. Slots count from 1 like the items;
// slot 0 and those past the last drawn row keep their old contents.
void ShowMenu(Screen& screen, MenuTable table, int n) {
  machine::Console& con = screen.pc.console;
  for (int k = 1; k <= n && k <= static_cast<int>(table.size()); ++k) {
    const MenuRow& row = table[static_cast<std::size_t>(k - 1)];
    // The text is copied, so the slot does not depend on the caller's window text staying alive.
    screen.state.current_menu[static_cast<std::size_t>(k)] = MenuSlot{std::string(row.text), row.code};
    con.Locate(row.row, 4);
    // A single digit key reaches item 9 at most, so a tenth row is offered under Esc instead.
    if (k <= 9) {
      con.PrintLine(" " + std::to_string(k) + " * " + std::string(row.text));
    } else {
      con.PrintLine("     PRESS Esc for " + std::string(row.text));
    }
  }
  const int shown = n == 10 ? 9 : n;
  con.Locate(23, 30);
  con.ShowCursor(true);
  con.SetCursorShape(0, 7);
  con.Print("ENTER YOUR CHOICE ( 1 THRU " + std::to_string(shown) + " )");
}

void ReadMenuChoice(Screen& screen, int n) {
  for (;;) {
    const machine::Key k = screen.pc.keyboard.WaitKey();
    // Esc counts only in a ten-item menu; elsewhere it fails the digit test below and the wait
    // goes on.
    if (k == machine::keys::Esc && n == 10) {
      screen.state.menu_choice = 10;
      return;
    }
    // 48 is the character code of '0': '3' is 51 and gives 3, while '0' gives 0 and is refused.
    const int value = static_cast<int>(k.ch) - 48;
    if (!k.extended() && value >= 1 && value <= n) {
      screen.state.menu_choice = value;
      return;
    }
  }
}

}  // namespace korvanda::ui
