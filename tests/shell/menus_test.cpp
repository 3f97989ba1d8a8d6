/*
 * Checks the menus' texts, places, prompts and row codes, mostly by running the whole program on
 * scripted keys until it asks for one more than it was given. What stands on the screen at that
 * moment is the menu under test, read back from the harness, while the analysis mode and the menu
 * slots are copied out of the program's state. ExpectItems holds the layout that the numbered
 * menus share. The last test calls the menu functions directly, with a table of its own.
 */
#include <gtest/gtest.h>

#include "ui/menus.h"
#include "tests/shell/program_support.h"

namespace korvanda {
namespace {

using testing::Harness;

// The text is a borrowed pointer, so a caller that builds its rows as strings must keep them alive
// until ExpectItems returns.
struct Shown {
  int row;
  const char* text;
};

// Items are numbered by their place in the list, not by their screen row: a menu that starts on
// row 12 still begins with 1. The list must therefore be complete and in order, as its size also
// gives the upper number in the prompt.
void ExpectItems(const Harness& h, std::initializer_list<Shown> items) {
  int k = 1;
  for (const Shown& item : items) {
    const std::string line = " " + std::to_string(k) + " * " + item.text;
    EXPECT_EQ(h.Text(item.row, 4, static_cast<int>(line.size())), line) << item.row;
    // The line starts in column 4 with a space, the digit, a space, the star and a space, so
    // column 9 holds the first letter of the item's own text.
    EXPECT_EQ(h.At(item.row, 9).attr, 0x6E);
    ++k;
  }
  const std::string prompt = "ENTER YOUR CHOICE ( 1 THRU " + std::to_string(items.size()) + " )";
  EXPECT_EQ(h.Text(23, 30, static_cast<int>(prompt.size())), prompt);
  EXPECT_EQ(h.pc.display.cursor().row, 23);
  // The cursor waits right behind the prompt. With nine items the prompt is 30 characters long, so
  // the cursor stands in column 30 + 30 = 60.
  EXPECT_EQ(h.pc.display.cursor().col, 30 + static_cast<int>(prompt.size()));
  EXPECT_TRUE(h.pc.display.cursor().visible);
}

// The harness outlives the program that Go builds, so the screen can still be read after the run.
// The program's state ends with Go, which is why the fields below are copies.
struct ProgramRun {
  ProgramRun() {
    testing::WriteSampleFiles(h.dir);
    h.Keys({"Enter"});  // leaves the start picture once it exists
  }
  // The keys go behind the Enter queued by the constructor. If the assertion fails it leaves only
  // Go, not the calling test, and mode, slots and choice keep their starting values.
  void Go(std::initializer_list<std::string_view> keys) {
    h.Keys(keys);
    shell::Program program(h.pc);
    ASSERT_TRUE(testing::RunUntilKeysUsedUp(program));
    mode = ui::AnalysisModeName(program.state().analysis_mode);
    slots = program.state().current_menu;
    choice = program.state().menu_choice;
  }
  Harness h;
  std::string mode;
  // Used by choice number, counted from 1. Eleven entries make index 10 valid, for a table of ten
  // rows.
  std::array<ui::MenuSlot, 11> slots{};
  int choice = 0;
};

TEST(Menus, MainMenu) {
  ProgramRun r;
  r.Go({});
  const Harness& h = r.h;
  EXPECT_EQ(h.Text(7, 35, 9), "MAIN MENU");
  // Row 9 is where the analysis menus put their FOR USING heading; on the main menu it has to be
  // blank.
  EXPECT_EQ(h.Row(9), std::string(80, ' '));
  EXPECT_EQ(h.Text(20, 20, 18), "Press F1 for HELP.");
  ExpectItems(h, {{11, "SHOW VELOR DROVA WINNING NUMBERS ON GRID CHART."},
                  {12, "RUN ANALYSIS OF PAST WINNING NUMBERS."},
                  {13, "VIEW DOCUMENTATION AND DATA FILES (with print option)."},
                  {14, "USE GRAPH TO ARRANGE NUMBERS IN BELL CURVE."},
                  {15, "USE CHART TO SHOW HOW OFTEN NUMBERS HAVE COME UP."},
                  {16, "QUICK PICK."},
                  {17, "OVERDUE NUMBERS"},
                  {18, "QUIT."},
                  {19, "COMPARE THE DRAWINGS WITH CHANCE."}});
  EXPECT_EQ(h.pc.display.cursor().start_line, 0);
  EXPECT_EQ(h.pc.display.cursor().end_line, 7);
}

TEST(Menus, IgnoredKeysAtTheMainMenu) {
  ProgramRun r;
  r.Go({"0", "Esc", "a", "Up", "Fx"});
  EXPECT_EQ(r.h.Text(7, 35, 9), "MAIN MENU");
  // An empty mode shows that no analysis menu was entered; the chance menus, for example, set it
  // to CHANCE.
  EXPECT_EQ(r.mode, "");
}

// Row 9 leads to the figures against chance; its first row to the subset
// menus, headed FOR USING CHANCE; its row 8 names the window in force.
TEST(Menus, ChanceMenuAndItsSubsetMenus) {
  ProgramRun r;
  r.Go({"9"});
  EXPECT_EQ(r.h.Text(7, 24, 32), "COMPARE THE DRAWINGS WITH CHANCE");
  ExpectItems(r.h, {{11, "IS EACH NUMBER DRAWN AS OFTEN AS CHANCE SAYS?"},
                    {12, "DO THE BALL SETS OR MACHINES DIFFER?"},
                    {13, "ALL SUBSETS AT ONCE."},
                    {14, "HOW LONG NUMBERS STAY AWAY."},
                    {15, "PAIRS AND TRIPLES."},
                    {16, "SHAPES OF THE DRAWINGS: SUMS, ODD AND EVEN, LOW AND HIGH, NEIGHBOURS."},
                    {17, "TRY A WAY OF PICKING ON PAST DRAWINGS."},
                    {18, "DATE WINDOW: ALL DRAWINGS."},
                    {19, "MAIN MENU."}});
  // Each path gets a harness of its own, because Go starts a new program that begins again at the
  // main menu.
  ProgramRun s;
  s.Go({"9", "1"});
  EXPECT_EQ(s.mode, "CHANCE");
  EXPECT_EQ(s.h.Text(9, 32, 16), "FOR USING CHANCE");
  ProgramRun t;
  t.Go({"9", "9"});
  EXPECT_EQ(t.h.Text(7, 35, 9), "MAIN MENU");
}

TEST(Menus, AnalysisMenuForGraphAndChart) {
  for (const char* key : {"4", "5"}) {
    ProgramRun r;
    r.Go({key});
    // GRAPH and CHART both have five letters, so a width of 10 + 5 = 15 fits either heading.
    // CHANCE has six, hence the 16 in the test above.
    const std::string head = std::string("FOR USING ") + (key[0] == '4' ? "GRAPH" : "CHART");
    EXPECT_EQ(r.h.Text(9, 32, 15), head);
    ExpectItems(r.h, {{11, "ALL WINNING NUMBERS."},
                      {12, "ALL TEST NUMBERS."},
                      {13, "ALL WINNING AND TEST NUMBERS."},
                      {14, "JUST USING FIRST BALL FROM EACH WINNING NUMBER."},
                      {15, "JUST USING FIRST BALL FROM ALL TEST DRAWINGS."},
                      {16, "USING FIRST BALL FROM ALL TEST AND WINNING NUMBERS."},
                      {17, "SELECT BALL SET DATA."},
                      {18, "SELECT MACHINE NUMBER DATA."},
                      {19, "MAIN MENU."}});
  }
}

TEST(Menus, EveryBallSetTable) {
  const char* letters = "ABCDEF";
  for (int set = 1; set <= 6; ++set) {
    ProgramRun r;
    // The view points into a temporary string that lives until this whole statement ends, and so
    // through the complete run inside Go. Naming the view on a line before would leave it
    // dangling.
    r.Go({"5", "7", std::string_view(std::to_string(set))});
    const std::string x(1, letters[set - 1]);
    // Each ball set owns seven codes in a row: set A has 59 to 65, set B 66 to 72, and set F
    // starts at 59 + 7 * 5 = 94 and ends at 100.
    const int b = 59 + 7 * (set - 1);
    const std::string rows[] = {"BALL SET " + x + " - WINNING NUMBERS",
                                "BALL SET " + x + " - TEST NUMBERS",
                                "BALL SET " + x + " - WINNING AND TEST NUMBERS",
                                "BALL SET " + x + " - MACHINE ONE",
                                "BALL SET " + x + " - MACHINE TWO",
                                "BALL SET " + x + " - MACHINE THREE",
                                "BALL SET " + x + " - FIRST BALL ONLY"};
    ExpectItems(r.h, {{11, rows[0].c_str()},
                      {12, rows[1].c_str()},
                      {13, rows[2].c_str()},
                      {14, rows[3].c_str()},
                      {15, rows[4].c_str()},
                      {16, rows[5].c_str()},
                      {17, rows[6].c_str()},
                      {18, "PREVIOUS MEMU"},
                      {19, "MAIN MENU"}});
    // The seven data rows carry consecutive codes from b on. Rows 8 and 9 only lead to other
    // menus, so their codes are not checked.
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(r.slots[static_cast<std::size_t>(k)].code, b + k - 1);
    EXPECT_EQ(r.h.Text(9, 32, 15), "FOR USING CHART");
  }
}

TEST(Menus, BallSetMenuAndPreviousMemu) {
  ProgramRun r;
  // The keys choose the graph, the ball set menu, set B's table and that table's row 8, which goes
  // back one level to the ball set menu instead of the main menu.
  r.Go({"4", "7", "2", "8"});
  ExpectItems(r.h, {{11, "SELECT DATA FOR BALL SET A"},
                    {12, "SELECT DATA FOR BALL SET B"},
                    {13, "SELECT DATA FOR BALL SET C"},
                    {14, "SELECT DATA FOR BALL SET D"},
                    {15, "SELECT DATA FOR BALL SET E"},
                    {16, "SELECT DATA FOR BALL SET F"},
                    {17, "MAIN MENU"}});
  // Slots 8 and 9 keep the ball-set table's rows.
  EXPECT_EQ(r.slots[8].text, "PREVIOUS MEMU");
  EXPECT_EQ(r.slots[9].text, "MAIN MENU");
  EXPECT_EQ(r.h.Text(9, 32, 15), "FOR USING GRAPH");
}

TEST(Menus, MachineMenusAndTheirBallSetTables) {
  {
    ProgramRun r;
    r.Go({"5", "8"});
    // This menu starts one row lower than the others, on row 12, yet its first item is still
    // choice 1.
    ExpectItems(r.h, {{12, "SELECT DATA FOR MACHINE NUMBER ONE."},
                      {13, "SELECT DATA FOR MACHINE NUMBER TWO."},
                      {14, "SELECT DATA FOR MACHINE NUMBER THREE."},
                      {15, "MAIN MENU"}});
  }
  const char* names[] = {"ONE", "TWO", "THREE"};
  // One line for each machine, holding the codes of its rows 1 to 5 in order. Row 6 is absent
  // because it opens a further table.
  const int codes[3][5] = {{7, 8, 9, 122, 56}, {20, 21, 22, 123, 57}, {33, 34, 35, 124, 58}};
  for (int m = 1; m <= 3; ++m) {
    ProgramRun r;
    r.Go({"5", "8", std::string_view(std::to_string(m))});
    const std::string n = names[m - 1];
    // Machine three's rows end in a full stop and those of the other two do not. The row for first
    // balls from winning numbers has none for any machine, so it does not use this suffix.
    const std::string dot = m == 3 ? "." : "";
    const std::string t[] = {
        "MACHINE " + n + " - WINNING NUMBERS" + dot,          "MACHINE " + n + " - TEST NUMBERS" + dot,
        "MACHINE " + n + " - TEST AND WINNING NUMBERS" + dot, "MACHINE " + n + " - FIRST BALL FROM WINNING NUMBERS",
        "MACHINE " + n + " - FIRST BALL FROM ALL SETS" + dot, "MACHINE " + n + " - SELECT BALL SET DATA" + dot};
    ExpectItems(r.h, {{12, t[0].c_str()},
                      {13, t[1].c_str()},
                      {14, t[2].c_str()},
                      {15, t[3].c_str()},
                      {16, t[4].c_str()},
                      {17, t[5].c_str()},
                      {18, "MAIN MENU"}});
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(r.slots[static_cast<std::size_t>(k)].code, codes[m - 1][k - 1]);

    ProgramRun b;
    b.Go({"4", "8", std::string_view(std::to_string(m)), "6"});
    const char* letters = "ABCDEF";
    std::vector<std::string> rows;
    for (int k = 0; k < 6; ++k) rows.push_back("MACHINE " + n + " - BALL SET " + std::string(1, letters[k]));
    ExpectItems(b.h, {{11, rows[0].c_str()},
                      {12, rows[1].c_str()},
                      {13, rows[2].c_str()},
                      {14, rows[3].c_str()},
                      {15, rows[4].c_str()},
                      {16, rows[5].c_str()},
                      {17, "MAIN MENU"}});
    for (int k = 1; k <= 6; ++k) {
      // The code is the one that the ball set's own table gives for this machine. For machine two
      // and set C it is 59 + 14 + 3 + 1 = 77, and set C's table starts at 73, so its fifth row,
      // MACHINE TWO, is 77 as well.
      EXPECT_EQ(b.slots[static_cast<std::size_t>(k)].code, 59 + 7 * (k - 1) + 3 + (m - 1));
    }
  }
}

TEST(Menus, ChosenRowAndMainMenuRowsReturnToTheMainMenu) {
  // A tallied row ends in the chart, which a key leaves.
  for (auto keys : {std::vector<std::string_view>{"5", "1", "x"},
                    {"5", "9"},
                    {"4", "7", "7"},
                    {"4", "7", "3", "9"},
                    {"5", "8", "4"},
                    {"5", "8", "2", "7"},
                    {"5", "8", "1", "6", "7"},
                    {"5", "8", "3", "6", "6", "x"}}) {
    ProgramRun r;
    // Keys takes a braced list, not a vector, so the keys are queued one by one. Go then adds none
    // and just runs what is waiting.
    for (auto k : keys) r.h.Keys({k});
    r.Go({});
    EXPECT_EQ(r.h.Text(7, 35, 9), "MAIN MENU") << keys.size();
    // Coming back clears the mode that the graph or chart choice had set.
    EXPECT_EQ(r.mode, "");
  }
}

// With ten rows the last one gets no number: it is reached with Esc, and the prompt still stops at
// 9.
TEST(Menus, TenRowTableShowsEscRowAndNinePrompt) {
  static const std::array<ui::MenuRow, 10> table{{{10, "A", 1},
                                                  {11, "B", 2},
                                                  {12, "C", 3},
                                                  {13, "D", 4},
                                                  {14, "E", 5},
                                                  {15, "F", 6},
                                                  {16, "G", 7},
                                                  {17, "H", 8},
                                                  {18, "I", 9},
                                                  {19, "LEAVE", 0}}};
  Harness h;
  ui::ProgramState st;
  ui::Screen s(h.pc, st);
  ui::ShowMenu(s, table, 10);
  // Five spaces take the place of the number and star, so PRESS begins in column 4 + 5 = 9, in
  // line with the other items' texts.
  EXPECT_EQ(h.Text(19, 4, 24), "     PRESS Esc for LEAVE");
  EXPECT_EQ(h.Text(23, 30, 30), "ENTER YOUR CHOICE ( 1 THRU 9 )");
  // In a ten-row menu 0 is passed over and Esc counts as choice 10.
  h.Keys({"0", "Esc"});
  ui::ReadMenuChoice(s, 10);
  EXPECT_EQ(st.menu_choice, 10);
  // With seven rows neither Esc nor 9 is a choice, so both are skipped and the 7 is taken.
  h.Keys({"Esc", "9", "7"});
  ui::ReadMenuChoice(s, 7);
  EXPECT_EQ(st.menu_choice, 7);
}

}  // namespace
}  // namespace korvanda
