/*
 * Tests the data checker at two levels: CheckTexts on texts held in memory, and the command run on
 * files in a ToolRig folder. The in-memory tests start from a small pair of files without
 * findings, change one place and compare the findings, which Found turns into "file:line: message"
 * strings. The command tests compare the printed text and the exit status, which is 0 when the
 * compared table agrees, 1 when there is something to report and 2 when a file is missing or the
 * options are refused.
 */
#include "datatools/checker.h"

#include <gtest/gtest.h>

#include <set>

#include <string>
#include <vector>

#include "tests/datatools/tool_rig.h"

namespace korvanda::testing {
namespace {

using datatools::CheckResult;
using datatools::CheckTexts;

const std::vector<std::string> kDrova = {
    "VELOR DROVA - WINNING NUMBERS", "", "06/15/23  7-21-29-36-39", "06/14/23  6-22-29-31-34",
    "06/13/23  5-10-16-19-30",
};
const std::vector<std::string> kPreDrova = {
    "THURSDAY, JUNE 15, 2023",
    "DRAWING MACHINE 1",
    "BALL SET: C",
    "FIRST PRE-TEST: 04-01-03-27-29",
    "",
    "WEDNESDAY, JUNE 14, 2023",
    "DRAWING MACHINE 2",
    "BALL SET: A",
    "",
    "TUESDAY, JUNE 13, 2023",
    "DRAWING MACHINE 3",
    "BALL SET: F",
};

std::string Text(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

std::vector<std::string> Found(const CheckResult& r) {
  std::vector<std::string> out;
  for (const auto& f : r.findings) out.push_back(f.file + ":" + std::to_string(f.line) + ": " + f.message);
  return out;
}

// One change to the clean pair: line `line` (from 1) of one file replaced,
// or, with line 0, `text` added at the end.
struct Fault {
  const char* name;
  // True changes a copy of kPreDrova, false a copy of kDrova.
  bool pretest;
  int line;
  std::string text;
  // The order is Drova.TXT before PreDrova.TXT and then by line. The number of findings must match
  // exactly, so each side effect of a fault needs an entry too.
  std::vector<std::string> findings;  // each a part of one finding, in order
};

// The baseline for the faults below: as the unchanged pair gives no findings, whatever they report
// comes from their one change.
TEST(CheckTexts, TheCleanPairIsClean) {
  const CheckResult r = CheckTexts(Text(kDrova), Text(kPreDrova));
  EXPECT_EQ(Found(r), std::vector<std::string>{});
  EXPECT_EQ(r.drawings, 3);
  EXPECT_EQ(r.days, 3);
}

TEST(CheckTexts, EachFaultIsFoundWhereItIs) {
  // Many faults show in both files, as a drawing that is skipped or misdated leaves its pre-test
  // day without a partner. Expected values follow how the text is cut: 06/14/2023 gives the
  // eight-character date 06/14/20 and leaves 23 as a first number, making six. Without commas, the
  // date 06/23/AW has its day from the end of the first item and its year from the third and
  // fourth letters of DRAWING, where 2023 would give 23. Ball set 7 keeps set C from the day
  // before, so its drawing still counts and Drova.TXT has no finding.
  const Fault faults[] = {
      {"one-digit month",
       false,
       4,
       "6/14/23  6-22-29-31-34",
       {"Drova.TXT:4: the program skips this line: its date 6/14/23 is not MM/DD/YY (write 06/14/23)",
        "PreDrova.TXT:6: the day 06/14/23 has no winning drawing in Drova.TXT"}},
      {"four numbers",
       false,
       4,
       "06/14/23  6-22-29-31",
       {"Drova.TXT:4: the program reads 06/14/23 with 6 22 29 31: 4 numbers where a drawing has 5"}},
      {"a 40",
       false,
       4,
       "06/14/23  6-22-29-31-40",
       {"Drova.TXT:4: the program reads 06/14/23 with 6 22 29 31 40: 40 is not a number between 1 and 39"}},
      {"letters",
       false,
       4,
       "06/14/23  6-22-x9-31-34",
       {"Drova.TXT:4: the program reads 06/14/23 with 6 22 x9 31 34: x9 is not a number between 1 and 39"}},
      {"a repeat",
       false,
       4,
       "06/14/23  6-22-29-29-34",
       {"Drova.TXT:4: the program reads 06/14/23 with 6 22 29 29 34: 29 is there twice"}},
      {"no date",
       false,
       4,
       "13/45/23  6-22-29-31-34",
       {"Drova.TXT:4: the program reads the date as 13/45/23, which is not a date", "PreDrova.TXT:6: "}},
      {"commas",
       false,
       4,
       "06/14/23  6,22,29,31,34",
       {"Drova.TXT:4: the program reads 06/14/23 with 6: 1 number where a drawing has 5 (a comma ends the item"}},
      {"four-digit year",
       false,
       4,
       "06/14/2023  6-22-29-31-34",
       {"Drova.TXT:4: the program reads 06/14/20 with 23 6 22 29 31 34: 6 numbers where a drawing has 5 (a "
        "four-digit year",
        "Drova.TXT:4: 1 winning drawing counts in no ball-set or machine chart",
        "Drova.TXT:5: 06/13/23 is out of order: newer than 06/14/20 on line 4", "PreDrova.TXT:6: "}},
      {"out of order",
       false,
       3,
       "06/12/23  7-21-29-36-39",
       {"Drova.TXT:3: 1 winning drawing counts in no ball-set or machine chart",
        "Drova.TXT:4: 06/14/23 is out of order: newer than 06/12/23 on line 3", "PreDrova.TXT:1: the day 06/15/23"}},
      {"twice",
       false,
       5,
       "06/14/23  5-10-16-19-30",
       {"Drova.TXT:5: 06/14/23 is there twice (also line 4)",
        "Drova.TXT:5: 1 winning drawing counts in no ball-set or machine chart", "PreDrova.TXT:10: the day 06/13/23"}},
      {"drawings after the marker",
       false,
       0,
       "VELOR DROVA payoff history\r\n06/12/23  1-2-3-4-5",
       {"Drova.TXT:7: 1 line after \"payoff history\" (line 6) looks like drawings"}},
      {"a day missing from the pre-test file",
       false,
       2,
       "06/16/23  1-2-3-4-5",
       {"Drova.TXT:2: 1 winning drawing counts in no ball-set or machine chart: the day is not in PreDrova.TXT with a "
        "ball set A to F "
        "(the newest: 06/16/23)"}},
      {"ball set G",
       true,
       8,
       "BALL SET: G",
       {"Drova.TXT:4: 1 winning drawing counts in no ball-set or machine chart",
        "PreDrova.TXT:8: ball set G is in no chart"}},
      {"a pre-test after ball set G",
       true,
       12,
       "BALL SET: G\r\nFIRST PRE-TEST: 04-01-03-27-29",
       {"Drova.TXT:5: 1 winning drawing counts in no ball-set or machine chart",
        "PreDrova.TXT:12: ball set G is in no chart"}},
      {"ball set 7", true, 8, "BALL SET: 7", {"PreDrova.TXT:8: no ball set A to F here: the program keeps set C"}},
      {"machine 4",
       true,
       7,
       "DRAWING MACHINE 4",
       {"PreDrova.TXT:7: no machine 1, 2 or 3 here: the program keeps machine 1"}},
      {"machine 12", true, 7, "DRAWING MACHINE 12", {"PreDrova.TXT:7: the program reads this as machine 2"}},
      {"a short pre-test",
       true,
       4,
       "FIRST PRE-TEST: 04-01-03-27",
       {"PreDrova.TXT:4: the program reads this pre-test as 04 01 03 27: 4 numbers where a drawing has 5"}},
      {"a pre-test of letters",
       true,
       4,
       "FIRST PRE-TEST: 04-01-03-27-XY",
       {"PreDrova.TXT:4: the program reads this pre-test as 04 01 03 27 X Y: X is not a number between 1 and 39"}},
      {"a date without commas",
       true,
       1,
       "THURSDAY JUNE 15 2023",
       {"Drova.TXT:3: 1 winning drawing counts in no ball-set or machine chart",
        "PreDrova.TXT:1: the program reads a date 06/23/AW from \"THURSDAY JUNE 15 2023\" and \"DRAWING MACHINE 1\" "
        "(line 2), which is not a date",
        "PreDrova.TXT:1: the day 06/23/AW has no winning drawing"}},
      {"a wrong weekday",
       true,
       1,
       "FRIDAY, JUNE 15, 2023",
       {"PreDrova.TXT:1: the program reads a date 06/15/23 from \"JUNE 15\" and \"2023\""}},
      {"a day without a winning drawing",
       true,
       0,
       "MONDAY, JUNE 12, 2023\r\nDRAWING MACHINE 1\r\nBALL SET: B",
       {"PreDrova.TXT:13: the day 06/12/23 has no winning drawing in Drova.TXT"}},
      {"a day twice",
       true,
       10,
       "WEDNESDAY, JUNE 14, 2023",
       {"Drova.TXT:5: 1 winning drawing counts in no ball-set or machine chart",
        "PreDrova.TXT:10: 06/14/23 is there twice (also line 6)"}},
      {"a pre-test before the ball set",
       true,
       3,
       "FIRST PRE-TEST: 04-01-03-27-29",
       {"Drova.TXT:3: 1 winning drawing counts in no ball-set or machine chart",
        "PreDrova.TXT:3: a pre-test before any ball set: counted under set G"}},
      {"a month name in a note at the end",
       true,
       0,
       "Remember: may results",
       {"PreDrova.TXT:13: a date is the file's last item: the first chart or graph stops with an error"}},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.name);
    // Fresh copies for each fault keep one change from reaching the next case.
    std::vector<std::string> drova = kDrova, pre = kPreDrova;
    std::vector<std::string>& lines = f.pretest ? pre : drova;
    if (f.line == 0) {
      lines.push_back(f.text);
    } else {
      lines[static_cast<std::size_t>(f.line - 1)] = f.text;
    }
    const std::vector<std::string> found = Found(CheckTexts(Text(drova), Text(pre)));
    std::vector<std::string> sorted = found;
    std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
      // Tests for a prefix, as "PreDrova.TXT" also contains "Drova".
      const bool da = a.rfind("Drova", 0) == 0, db = b.rfind("Drova", 0) == 0;
      if (da != db) return da;
      // Compares lines as numbers, since as text 10 would come before 6. stoi reads from after the
      // first colon and stops at the next, so "PreDrova.TXT:10: ..." gives 10.
      return std::stoi(a.substr(a.find(':') + 1)) < std::stoi(b.substr(b.find(':') + 1));
    });
    EXPECT_EQ(sorted.size(), f.findings.size()) << ::testing::PrintToString(sorted);
    // The loop below indexes both lists together, so unequal lengths must not reach it.
    if (sorted.size() != f.findings.size()) continue;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
      EXPECT_NE(sorted[i].find(f.findings[i]), std::string::npos) << sorted[i];
      // A finding that holds the expected part still fails the test if it also carries this
      // phrase.
      EXPECT_EQ(sorted[i].find("otherwise than the program"), std::string::npos) << sorted[i];
    }
  }
}

// With one file empty, the other can add findings of its own, so only the first or the last entry
// is compared.
TEST(CheckTexts, EmptyFilesStopTheProgram) {
  EXPECT_EQ(Found(CheckTexts("", Text(kPreDrova)))[0],
            "Drova.TXT:1: the file is empty: the program stops with an error at start-up");
  EXPECT_EQ(Found(CheckTexts(Text(kDrova), "")).back(),
            "PreDrova.TXT:1: the file is empty: the first chart or graph stops with an error");
}

TEST(Check, TheShippedFilesShowOnlyTheDrawingDaysTheHistoryLacks) {
  ToolRig rig;
  for (const char* name : {"Drova.TXT", "PreDrova.TXT"})
    std::filesystem::copy_file(ShippedFile(name), rig.path() / name);
  const ToolRun r = rig.Check();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  // The game drew every day from 1997 on: the days missing since then,
  // counted on the calendar, are the days the check names.
  const std::vector<std::string> lines = DrawingLines(ReadFile(ShippedFile("Drova.TXT")));
  // A set merges repeated dates and keeps the days sorted, so rbegin() below is the newest
  // drawing.
  std::set<int> drawn;
  for (const std::string& l : lines) drawn.insert(datatools::DayNumber(*datatools::ReadShortDate(l)));
  std::vector<std::string> missing;
  // Walks the calendar from 1 January 1997 and stops before the newest drawing, which is in the
  // set anyway; gaps before 1997 are not counted.
  for (int d = datatools::DayNumber({1997, 1, 1}); d < *drawn.rbegin(); ++d) {
    if (!drawn.count(d)) missing.push_back(datatools::ShortDate(datatools::FromDayNumber(d)));
  }
  EXPECT_EQ(missing.size(), 10u);
  std::size_t named = 0;
  // Adds at most one for each day, which may stand before a comma, open a range or close one. A
  // day in the middle of a range is not printed and would not be counted.
  for (const std::string& day : missing)
    named += r.out.find(day + ",") != std::string::npos || r.out.find(day + " to") != std::string::npos ||
             r.out.find("to " + day) != std::string::npos;
  EXPECT_EQ(named, missing.size()) << r.out;
  EXPECT_NE(r.out.find("korvanda-check: 10723 drawings, 10723 drawing days, 10 drawing days missing from Drova.TXT; "
                       "8 in Drova.TXT and 0 in PreDrova.TXT to look at\n"),
            std::string::npos)
      << r.out;
}

TEST(Check, ReportsInFileOrderAndExitsOne) {
  ToolRig rig;
  std::vector<std::string> drova = kDrova;
  drova[3] = "06/14/23  6-22-29-31-40";
  rig.dir.Write("Drova.TXT", Text(drova));
  rig.dir.Write("PreDrova.TXT", Text(kPreDrova));
  const ToolRun r = rig.Check();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, rig.Path("Drova.TXT") +
                       ":4: the program reads 06/14/23 with 6 22 29 31 40: 40 is not a number between 1 and 39\n"
                       "korvanda-check: 3 drawings, 3 drawing days; 1 in Drova.TXT and 0 in PreDrova.TXT to look at\n");
  // A missing file is kept apart from findings: status 2 instead of 1, and the message goes to the
  // error output.
  std::filesystem::remove(rig.path() / "PreDrova.TXT");
  const ToolRun missing = rig.Check();
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "korvanda-check: " + rig.Path("PreDrova.TXT") + ": file not found\n");
}

TEST(Check, AgainstATableNamesEachDayThatDiffers) {
  ToolRig rig;
  rig.dir.Write("Drova.TXT", Text({"VELOR DROVA - WINNING NUMBERS", "", "06/15/23  7-21-29-36-39",
                                   "06/14/23  6-22-29-31-34", "06/13/23  5-10-16-19-30", "06/12/23  9-12-26-32-35",
                                   "06/10/23  6-20-22-32-37", "06/01/23  3-8-11-29-33"}));
  rig.dir.Write("PreDrova.TXT", Text(kPreDrova));
  rig.dir.Write("results.csv",
                "Draw Date,Winning Numbers\n"
                "6/16/2023,1-2-3-4-5\n"        // not in Drova.TXT
                "6/15/2023,39-36-29-21-7\n"    // in another order only
                "6/14/2023,6-22-29-31-35\n"    // other numbers
                "6/12/2023,9-12-26-32-35\n"    // the same; 06/13 is missing from the table
                "6/11/2023,5-7-12-24-27\n"     // not in Drova.TXT
                "6/10/2023,6-20-22-32-37\n");  // the same; 06/01 is outside the table's dates
  const std::string table = rig.Path("results.csv");
  ToolRun r = rig.Run(datatools::CheckCommand, {"--against", table});
  EXPECT_EQ(r.status, 1) << r.err;
  // The four days in both are 06/15, 06/14, 06/12 and 06/10. Of these, 06/15 has the same numbers
  // in another order and is only counted in the summary, while 06/14 differs and gets a line.
  // 06/01 is older than the table's first day, 06/10, and is neither reported nor counted.
  EXPECT_EQ(r.out,
            table + ":2: 06/16/23 1-2-3-4-5 is not in Drova.TXT\n" + table +
                ":4: 06/14/23 is 6-22-29-31-35 here, 6-22-29-31-34 in Drova.TXT (line 4)\n" + table +
                ":6: 06/11/23 5-7-12-24-27 is not in Drova.TXT\n" + rig.Path("Drova.TXT") +
                ":5: 06/13/23 5-10-16-19-30 is not in " + table +
                "\n"
                "korvanda-check: Drova.TXT against " +
                table + ": 4 days in both (1 in another order only), 2 only in " + table +
                ", 1 only in Drova.TXT, 1 with other numbers; dates read month first: 6/12/2023 is 12 June 2023\n");

  // The table as the import reads it: its options, and a table that agrees.
  rig.dir.Write("same.csv", "Datum;Zahlen\n15.06.2023;7 21 29 36 39\n14.06.2023;6 22 29 31 34\n");
  // The table covers only 14 and 15 June, so the older drawings in Drova.TXT do not count as
  // differences and the status is 0.
  r = rig.Run(datatools::CheckCommand, {"--against", rig.Path("same.csv"), "--date-order", "dmy"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find(": 2 days in both, 0 only in"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("; they agree\n"), std::string::npos) << r.out;
  r = rig.Run(datatools::CheckCommand, {"--against", rig.Path("missing.csv")});
  EXPECT_EQ(r.status, 2);
  r = rig.Run(datatools::CheckCommand, {"--drawing", "evening"});
  EXPECT_EQ(r.status, 2);
}

}  // namespace
}  // namespace korvanda::testing
