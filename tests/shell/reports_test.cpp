/*
 * Takes the main menu's choices through to the screens they produce, from the key press over the
 * loaded files to the finished list, chart, graph, grid or overdue bars. Most tests use the two
 * small sample drawings, whose results can be counted by hand; two use the shipped history. As a
 * run stops at the first key it lacks, a later screen is reached by a new run with a longer key
 * list. One test repeats the choices with a history that holds no drawings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/reports/graphic_fixture.h"
#include "tests/reports/report_rig.h"
#include "tests/shell/program_support.h"

namespace korvanda {
namespace {

using testing::Drawing;
using testing::ExpectBars;
using testing::ExpectPage;
using testing::Harness;
using testing::kYellowOnCyan;
using testing::Laid;
using testing::ShippedHistory;

// Each run starts the program afresh with its keys.
struct ProgramRun {
  ProgramRun() { testing::WriteSampleFiles(h.dir); }
  bool Go(std::initializer_list<std::string_view> keys) {
    h.Keys(keys);
    return testing::RunUntilKeysUsedUp(program);
  }
  Harness h;
  // Built from h.pc, so it has to be declared after h.
  shell::Program program{h.pc};
};

bool ShowsMainMenu(const Harness& h) { return h.Text(7, 35, 9) == "MAIN MENU"; }

TEST(ProgramReports, ChoiceTwoMatchesTheWinningListReadFromItsFile) {
  ProgramRun r;
  // Enter with no numbers typed takes the newest drawing, 01/07/98, as the test number.
  ASSERT_TRUE(r.Go({"2", "Enter"}));
  EXPECT_EQ(r.h.Row(3), Laid({{10, "01/07/98 5 12 19 25 33 "}, {40, "01/03/98 1 2 3 4 5 "}}));
  // The one number that both drawings share is 5. The first entry starts in column 10 and its date
  // and a space take nine columns, so its 5 is in column 19. The second starts in column 40, and
  // its 5, the last number, is in column 57.
  EXPECT_EQ(r.h.At(3, 19).attr, kYellowOnCyan);
  EXPECT_EQ(r.h.At(3, 57).attr, kYellowOnCyan);
  ProgramRun summary;
  ASSERT_TRUE(summary.Go({"2", "Enter", "x"}));
  EXPECT_EQ(summary.h.Row(8), Laid({{1, " TEST NUMBER is  5 12 19 25 33 that won on 01/07/98 HAD:"}}));
  EXPECT_EQ(summary.h.Row(16), Laid({{1, " Last UpDate of Data Files was 01/07/98"}}));
  EXPECT_EQ(summary.h.sound.lines().size(), 1u);
  ProgramRun left;
  ASSERT_TRUE(left.Go({"2", "Enter", "x", "x", "Esc"}));
  EXPECT_TRUE(ShowsMainMenu(left.h));
}

TEST(ProgramReports, ChoiceFiveEndsInTheChartOfTheTalliedRow) {
  ProgramRun r;
  ASSERT_TRUE(r.Go({"5", "1"}));
  // Number n is listed on row n + 3, so 5 is on row 8 and 4 on row 7. Both sample drawings contain
  // 5, only the older one contains 4.
  EXPECT_EQ(r.h.Text(8, 10, 9), " 5 =    2");
  EXPECT_EQ(r.h.Text(7, 10, 9), " 4 =    1");
  EXPECT_EQ(r.h.Text(17, 15, 4), " 5  ");
  EXPECT_EQ(r.h.Text(22, 20, 36), "PRESS ANY KEY TO RETURN TO MAIN MENU");
  EXPECT_EQ(r.h.Text(10, 1, 9), std::string(9, ' '));  // the loading message is gone
  ProgramRun left;
  ASSERT_TRUE(left.Go({"5", "1", "x"}));
  EXPECT_TRUE(ShowsMainMenu(left.h));
}

TEST(ProgramReports, ChoiceFourEndsInTheGraph) {
  ProgramRun r;
  ASSERT_TRUE(r.Go({"4", "1", "Enter"}));
  EXPECT_EQ(r.h.Row(3), Laid({{22, "************** GRAPH ***************"}}));
  EXPECT_EQ(r.h.Row(5), Laid({{1, "     Test Number is  5 12 19 25 33 won Velor Drova on 01/07/98"}}));
  EXPECT_EQ(r.h.Row(24), Laid({{25, "PRESS ANY KEY TO CONTINUE"}}));
  ProgramRun left;
  // After 4 and 1 the keys form two cycles of Enter, x, x, one for each sample drawing.
  ASSERT_TRUE(left.Go({"4", "1", "Enter", "x", "x", "Enter", "x", "x"}));
  // The second cycle was the oldest drawing's: any key returned.
  EXPECT_TRUE(ShowsMainMenu(left.h));
}

TEST(ProgramReports, F1AtTheNumberEntryOpensTheHelp) {
  ProgramRun r;
  // F1 comes while a number is half typed, so the entry has to notice the key itself.
  ASSERT_TRUE(r.Go({"2", "1-2", "F1"}));
  EXPECT_FALSE(ShowsMainMenu(r.h));
  ProgramRun left;
  ASSERT_TRUE(left.Go({"2", "1-2", "F1", "Esc"}));
  EXPECT_TRUE(ShowsMainMenu(left.h));
  // The console's band covers all 25 rows again, so no limit set for the entry or the help stays
  // in force at the main menu.
  EXPECT_EQ(left.h.pc.console.band_top(), 1);
  EXPECT_EQ(left.h.pc.console.band_bottom(), 25);
}

TEST(ProgramReports, AnEmptyHistoryIsAStateThroughEveryMainMenuChoice) {
  struct Case {
    std::vector<std::string_view> keys;
    // Judges the screen on which the run stopped.
    std::function<bool(const Harness&)> shows;
  };
  const auto row_is = [](int row, int col, std::string_view text) {
    // The lambda keeps a copy of the view, not of the text, so row_is must be given text that
    // outlives the table, such as a literal.
    return [=](const Harness& h) { return h.Text(row, col, static_cast<int>(text.size())) == text; };
  };
  const auto main_menu = [](const Harness& h) { return ShowsMainMenu(h); };
  const Case cases[] = {
      // The grid: title, ruler and rules, no rows, at its end-of-list wait.
      {{"1"},
       [](const Harness& h) {
         bool blank = true;
         // Rows 4 to 23 are twenty rows, as many as a full page has drawings.
         for (int row = 4; row <= 23; ++row) blank = blank && h.Row(row) == std::string(80, ' ');
         return blank && h.Text(1, 23, 32) == "Past Velor Drova Winning Numbers" &&
                h.pc.display.mode() == machine::VideoMode::Graphics640x200x16 && h.pc.display.pixel(151, 100) == 1;
       }},
      {{"1", "x"}, row_is(1, 23, "Past Velor Drova Winning Numbers")},
      {{"1", "Esc"}, main_menu},
      {{"2", "Enter"}, main_menu},
      {{"2", "1-2-3-4-5", "Enter"}, row_is(25, 1, "Your test number is 1 2 3 4 5")},
      {{"2", "1-2-3-4-5", "Enter", "x"}, row_is(10, 1, "Press any key to continue or Esc to return to Main Menu.")},
      {{"3"}, [](const Harness& h) { return !ShowsMainMenu(h); }},
      {{"4", "1"}, row_is(10, 1, "Enter five numbers between 1 and 39 seperated by dashes")},
      {{"4", "1", "Enter"}, main_menu},
      {{"5", "1"}, row_is(4, 10, " 1 =    0")},
      // The picture needs no drawing: only that nothing ends counts here.
      {{"6"}, [](const Harness&) { return true; }},
      // The overdue screen: its labels and no bar.
      {{"7"},
       [](const Harness& h) {
         bool no_bar = true;
         // Columns 20 to 58 are 39 columns, one for each number from 1 to 39. Character 219 is the
         // solid block that a bar would be made of.
         for (int col = 20; col <= 58; ++col) no_bar = no_bar && h.At(22, col).ch != 219;
         return no_bar && h.Text(4, 25, 30) == "Last UpDate of Data Files was ";
       }},
  };
  // A history can be empty in two ways: a file of no bytes, or heading lines with no drawing below
  // them.
  for (const char* drova : {"", "VELOR DROVA\r\nDATE  NUMBERS\r\n"}) {
    for (const Case& c : cases) {
      // The size tells the two histories apart in a failure message: 0 or 28 bytes.
      std::string trace =
          std::string("Drova.TXT of ") + std::to_string(std::string_view(drova).size()) + " bytes, keys";
      for (std::string_view k : c.keys) trace += " " + std::string(k);
      SCOPED_TRACE(trace);
      ProgramRun r;
      // Replaces the sample history that the constructor wrote. This works although the program
      // object already exists, because the run itself starts only in Go.
      r.h.dir.Write("Drova.TXT", drova);
      for (std::string_view k : c.keys) r.h.Keys({k});
      ASSERT_TRUE(r.Go({}));
      EXPECT_TRUE(c.shows(r.h));
      for (int row = 1; row <= 25; ++row) {
        // This line belongs to the screen for missing or bad files. Looking for it on each row
        // catches a run that ended there, even in a case whose own check accepts any screen.
        EXPECT_EQ(r.h.Row(row).find("Thank You for trying Korvanda,"), std::string::npos) << row;
      }
    }
    // Quitting is tested apart from the table because here the program must end, while the table's
    // runs must use up their keys.
    ProgramRun quit;
    quit.h.dir.Write("Drova.TXT", drova);
    EXPECT_FALSE(quit.Go({"8", "x"}));
  }
}

TEST(WinningGrid, MainMenuChoiceOneOnTheShippedFiles) {
  const std::vector<Drawing> all = ShippedHistory();
  ASSERT_EQ(all.size(), 10723u);
  struct Case {
    std::vector<std::string_view> keys;
    // The index of the page's first drawing, counted from 0 at the newest, and how many drawings
    // the page shows.
    int first, shown;
  };
  // Pages hold 20 drawings. The 10723 make 536 full pages, 536 * 20 = 10720, so the last page
  // starts at index 10720 and has 3. A key at the wait there goes round to the first page.
  for (const Case& c : std::vector<Case>{{{}, 0, 20},
                                         {{"Down"}, 20, 20},
                                         {{"Down", "Down"}, 40, 20},
                                         {{"End"}, 10720, 3},  // the oldest three, then the end-of-list wait
                                         {{"End", "x"}, 0, 20},
                                         {{"PgDn", "End", "Home"}, 0, 20}}) {
    Harness h;
    for (const char* name : {"Drova.TXT", "PreDrova.TXT", "Korvanda.asp"}) {
      // The program writes its converted files into the folder it reads from, so it works on
      // copies and leaves the shipped folder as it is.
      std::filesystem::copy_file(std::filesystem::path(KORVANDA_FILES_DIR) / name, h.dir.path() / name);
    }
    shell::Program program(h.pc);
    h.Keys({"Esc", "1"});  // Esc leaves the opening picture
    for (std::string_view k : c.keys) h.Keys({k});
    ASSERT_TRUE(testing::RunUntilKeysUsedUp(program));
    ExpectPage(h, all, c.first, c.shown);
  }
}

TEST(WinningGrid, MainMenuChoiceOneShowsTheFilesDrawingsAndEscReturns) {
  struct Case {
    std::vector<std::string_view> keys;
    bool grid;
  };
  // Both drawings fit on one page, so x at the end of the list shows the same grid again; Esc is
  // what leaves it.
  for (const Case& c :
       std::vector<Case>{{{"1"}, true}, {{"1", "x"}, true}, {{"1", "Esc"}, false}, {{"1", "Down", "Esc"}, false}}) {
    SCOPED_TRACE(c.keys.size());
    Harness h;
    testing::WriteSampleFiles(h.dir);
    shell::Program program(h.pc);
    for (std::string_view k : c.keys) h.Keys({k});
    ASSERT_TRUE(testing::RunUntilKeysUsedUp(program));
    if (c.grid) {
      ExpectPage(h, {{"", {5, 12, 19, 25, 33}, "01/07/98"}, {"", {1, 2, 3, 4, 5}, "01/03/98"}}, 0, 2);
    } else {
      EXPECT_EQ(h.pc.display.mode(), machine::VideoMode::Text80x25);
      EXPECT_EQ(h.Text(7, 35, 9), "MAIN MENU");
      // The list loaded for the grid does not outlast it.
      EXPECT_TRUE(program.drawing().winning().list.empty());
    }
  }
}

TEST(OverdueNumbers, MainMenuChoiceSevenOnTheShippedFiles) {
  Harness h;
  for (const char* name : {"Drova.TXT", "PreDrova.TXT", "Korvanda.asp"}) {
    std::filesystem::copy_file(std::filesystem::path(KORVANDA_FILES_DIR) / name, h.dir.path() / name);
  }
  shell::Program program(h.pc);
  h.Keys({"Esc", "7"});  // Esc leaves the opening picture
  ASSERT_TRUE(testing::RunUntilKeysUsedUp(program));
  const std::vector<Drawing> all = ShippedHistory();
  ExpectBars(h, all);
  // The entry begins with its date, eight characters long. The line is centred: 30 + 8 = 38
  // characters start in column (80 - 38) / 2 = 21, while without a date, as for an empty history,
  // 30 characters start in column 25.
  EXPECT_EQ(h.Text(4, 21, 38), "Last UpDate of Data Files was " + all[0].entry.substr(0, 8));
}

TEST(OverdueNumbers, MainMenuChoiceSevenShowsTheFilesDrawingsAndAKeyReturns) {
  Harness h;
  testing::WriteSampleFiles(h.dir);
  shell::Program program(h.pc);
  h.Keys({"7"});
  ASSERT_TRUE(testing::RunUntilKeysUsedUp(program));
  ExpectBars(h, {{"", {5, 12, 19, 25, 33}}, {"", {1, 2, 3, 4, 5}}});
  EXPECT_EQ(h.Text(4, 21, 38), "Last UpDate of Data Files was 01/07/98");

  // The first run is over once its keys are gone, so the way back is checked by a second program
  // with one more key.
  Harness again;
  testing::WriteSampleFiles(again.dir);
  shell::Program program_again(again.pc);
  again.Keys({"7", "x"});
  ASSERT_TRUE(testing::RunUntilKeysUsedUp(program_again));
  EXPECT_EQ(again.pc.display.mode(), machine::VideoMode::Text80x25);
  EXPECT_EQ(again.Text(7, 35, 9), "MAIN MENU");
}

}  // namespace
}  // namespace korvanda
