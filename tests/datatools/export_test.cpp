/*
 * Exports drawings, counts and subset lists and compares the text with fixed strings or with a
 * second route to the same data. An export imported again must give the same drawings, and the
 * tally and fairness counts must equal those DrawingStore makes from the same folder. The counting
 * tests therefore copy the shipped files first, then call ConvertAtStart, then CountSubset. The
 * others cover usage errors, the choice of a subset by name, and the subset list that the man page
 * repeats.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "data/drawing_store.h"
#include "tests/datatools/tool_rig.h"

namespace korvanda::testing {
namespace {

// Call it once per rig: copy_file without options throws when the target is already there.
void CopyShipped(const ToolRig& rig) {
  for (const char* name : {"Drova.TXT", "PreDrova.TXT"})
    std::filesystem::copy_file(ShippedFile(name), rig.path() / name);
}

TEST(Export, TheDrawingsImportedIntoAnEmptyFolderGiveTheSameDrawings) {
  ToolRig rig;
  CopyShipped(rig);
  const ToolRun exported = rig.Export({"drawings"});
  ASSERT_EQ(exported.status, 0) << exported.err;
  // The first 45 characters are the header, 20 with its newline, and the first row, 25 with its
  // own.
  EXPECT_EQ(exported.out.substr(0, 45), "date,n1,n2,n3,n4,n5\n2023-06-15,7,21,29,36,39\n");
  // One header line and 10723 drawings.
  EXPECT_EQ(std::count(exported.out.begin(), exported.out.end(), '\n'), 10724);
  rig.dir.Write("drawings.csv", exported.out);

  std::filesystem::create_directory(rig.path() / "empty");
  ToolRun r = rig.RunBare(datatools::ImportCommand, {"--dir", rig.Path("empty"), rig.Path("drawings.csv")});
  ASSERT_EQ(r.status, 0) << r.err;
  // Only the drawing lines are compared, as the text around them may differ in a newly made file.
  EXPECT_EQ(DrawingLines(ReadFile(rig.path() / "empty" / "Drova.TXT")),
            DrawingLines(ReadFile(ShippedFile("Drova.TXT"))));
  // The second export must match in every byte, so the order of the rows survives the round trip
  // as well.
  r = rig.RunBare(datatools::ExportCommand, {"--dir", rig.Path("empty"), "drawings"});
  EXPECT_EQ(r.out, exported.out);
}

TEST(Export, JsonAndTheFileOrderOfTheNumbers) {
  ToolRig rig;
  // The first row is out of numeric order and must stay so; the 06 of the second must lose its
  // zero, which JSON does not allow in a number.
  rig.dir.Write("Drova.TXT", "06/15/23  39-7-21-29-36\r\n06/14/23  06-22-29-31-34\r\n");
  const ToolRun r = rig.Export({"--format", "json", "drawings"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "[\n  {\"date\": \"2023-06-15\", \"numbers\": [39, 7, 21, 29, 36]},\n"
            "  {\"date\": \"2023-06-14\", \"numbers\": [6, 22, 29, 31, 34]}\n]\n");
}

TEST(Export, LinesThatAreNoDrawingAreLeftOutAndSaidSo) {
  ToolRig rig;
  // The second line has four numbers and the third has month 13, so two lines are counted as left
  // out. The good one is still exported, but the status is 1.
  rig.dir.Write("Drova.TXT", "06/15/23  7-21-29-36-39\r\n06/14/23  6-22-29-31\r\n13/45/23  1-2-3-4-5\r\n");
  const ToolRun r = rig.Export({"drawings"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "date,n1,n2,n3,n4,n5\n2023-06-15,7,21,29,36,39\n");
  EXPECT_EQ(r.err,
            "korvanda-export: 2 lines of Drova.TXT are no drawing of five numbers 1-39 and were left out; "
            "korvanda-check shows which\n");
}

TEST(Export, TheTallyIsWhatTheChartsCount) {
  ToolRig rig;
  CopyShipped(rig);
  // The store works on the folder that the exports read, so both sides count the same drawings.
  const machine::FileSystem files(rig.path());
  data::DrawingStore store(files);
  store.ConvertAtStart();
  for (const int code : {1, 4, 66, 72, 101, 124}) {
    SCOPED_TRACE(code);
    const data::NumberTally want = store.CountSubset(code);
    std::string csv = "number,count\n";
    // The tally is indexed by the number itself, 1 to 39. A number that was never drawn still gets
    // its row, with count 0.
    for (int n = 1; n <= 39; ++n)
      csv += std::to_string(n) + "," + std::to_string(want[static_cast<std::size_t>(n)]) + "\n";
    const ToolRun r = rig.Export({"tally", std::to_string(code)});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, csv);
  }
  // Here the option and its value are joined by an equals sign. The 38 characters compared end
  // just after the first number.
  const ToolRun json = rig.Export({"--format=json", "tally", "4"});
  EXPECT_EQ(json.out.substr(0, 38), "{\"code\": 4, \"counts\": [\n  {\"number\": 1");
}

// The figures count what the charts count, code for code.
TEST(Export, FairnessCountsAreTheCharts) {
  ToolRig rig;
  CopyShipped(rig);
  const machine::FileSystem files(rig.path());
  data::DrawingStore store(files);
  store.ConvertAtStart();
  for (const int code : {1, 3, 4, 6, 8, 22, 58, 66, 72, 100, 124}) {
    SCOPED_TRACE(code);
    const data::NumberTally want = store.CountSubset(code);
    const ToolRun r = rig.Export({"fairness", std::to_string(code)});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string counts;
    for (int n = 1; n <= 39; ++n) {
      // The newline ties the match to the start of a row: for 4 it finds the row of 4, not that of
      // 14 or a count of 4.
      const std::size_t at = r.out.find("\n" + std::to_string(n) + ",");
      // Has to stop the test: with npos, the start of the next search would wrap round to 0 and
      // read the header.
      ASSERT_NE(at, std::string::npos);
      // The count is the second field, from behind the first comma up to the next one.
      const std::size_t from = r.out.find(',', at) + 1;
      EXPECT_EQ(r.out.substr(from, r.out.find(',', from) - from), std::to_string(want[static_cast<std::size_t>(n)]))
          << n;
    }
  }
}

TEST(Export, UsageErrorsExitTwo) {
  ToolRig rig;
  CopyShipped(rig);
  // Codes 0 and 125 lie just outside 1 to 124, 3-3 names one number twice, and 1-2 is one short of
  // a triple. Some cases are refused for the combination: --last together with --from, or a --from
  // later than --to.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"tally"},
      {"tally", "0"},
      {"tally", "125"},
      {"tally", "x"},
      {"drawings", "more"},
      {"counts"},
      {"--format", "xml", "drawings"},
      {"--colour", "drawings"},
      {"fairness"},
      {"fairness", "125"},
      {"compare", "balls"},
      {"compare", "sets", "winnings"},
      {"pairs", "3-3"},
      {"triples", "1-2"},
      {"backtest", "hot"},
      {"backtest", "fixed"},
      {"backtest", "fixed", "--pick", "1-2-3-4"},
      {"backtest", "quick", "--w", "0"},
      {"gaps", "--last", "0"},
      {"gaps", "--last", "10", "--from", "2020-01-01"},
      {"gaps", "--from", "2021-01-01", "--to", "2020-01-01"},
      {"gaps", "--from", "yesterday"},
      {"drawings", "--last", "10"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const ToolRun r = rig.Export(args);
    EXPECT_EQ(r.status, 2);
    // Nothing may reach standard output, so that a redirected export does not hold a usage text as
    // if it were data.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("usage: korvanda-export"), std::string::npos) << r.err;
  }
}

struct SubsetCase {
  std::vector<std::string> asked;
  // Zero is free to mark a refusal because the codes begin at 1.
  int code;             // the tally it gives; 0: refused
  const char* message;  // a part of the refusal
};

TEST(Export, ATallyTakesTheCodeOrAUniquePartOfTheName) {
  ToolRig rig;
  CopyShipped(rig);
  const ToolRun by_code = rig.Export({"tally", "66"});
  ASSERT_EQ(by_code.status, 0) << by_code.err;
  // Words given as separate arguments count as one phrase, and case does not matter. A part that
  // fits several names is refused rather than settled by the first match, and 125 is taken as a
  // code, not as text to look for.
  const SubsetCase cases[] = {
      {{"BALL SET B - WINNING NUMBERS"}, 66, ""},
      {{"ball", "set", "b", "-", "winning", "n"}, 66, ""},
      {{"machine one - ball set b"}, 69, ""},  // a menu row's own text
      {{"ball set b"}, 0, "is in the names of 15 subsets"},
      {{"no such subset"}, 0, "no subset's name holds \"no such subset\""},
      {{"125"}, 0, "the subset code 125 is not between 1 and 124"},
  };
  for (const SubsetCase& c : cases) {
    SCOPED_TRACE(c.asked[0]);
    std::vector<std::string> args = {"tally"};
    args.insert(args.end(), c.asked.begin(), c.asked.end());
    const ToolRun r = rig.Export(args);
    if (c.code == 0) {
      EXPECT_EQ(r.status, 2);
      EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    } else {
      EXPECT_EQ(r.status, 0) << r.err;
      // Compared with the export by code, so that no tally has to be written out here.
      EXPECT_EQ(r.out, rig.Export({"tally", std::to_string(c.code)}).out);
    }
  }
}

TEST(Export, SubsetsListsEveryCodeWithItsMenuRowsAndTheManPageCarriesThem) {
  ToolRig rig;
  const ToolRun r = rig.Export({"subsets"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 124);
  for (const char* line : {"1  ALL WINNING NUMBERS\n",
                           "66  BALL SET B - WINNING NUMBERS  (SELECT BALL SET DATA > SELECT DATA FOR BALL SET B > "
                           "BALL SET B - WINNING NUMBERS)\n",
                           "101  BALL SET G - WINNING NUMBERS  (in no menu)\n"}) {
    EXPECT_NE(r.out.find(line), std::string::npos) << line;
  }
  // Each code and name as the man page's table has them.
  const std::string man = ReadFile(std::filesystem::path(KORVANDA_FILES_DIR) / ".." / "man" / "korvanda-export.1");
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    // Two blanks part code, name and menu rows. In "1  ALL WINNING NUMBERS" gap is 1 and no menu
    // part follows, so end is npos; the length is then far too large and substr stops at the end
    // of the line.
    const std::size_t gap = line.find("  ");
    const std::size_t end = line.find("  ", gap + 2);
    // The man page has a tab between code and name. The closing newline makes the whole name
    // count, not just its beginning.
    const std::string row = line.substr(0, gap) + "\t" + line.substr(gap + 2, end - gap - 2) + "\n";
    EXPECT_NE(man.find(row), std::string::npos) << row;
  }
  const ToolRun csv = rig.Export({"--format", "csv", "subsets"});
  // Code 62 is reached through two menus, which share one quoted field, joined by "or".
  EXPECT_NE(csv.out.find("\n62,\"BALL SET A - MACHINE ONE\",\"SELECT BALL SET DATA > SELECT DATA FOR BALL SET A > "
                         "BALL SET A - MACHINE ONE or SELECT MACHINE NUMBER DATA > SELECT DATA FOR MACHINE NUMBER ONE "
                         "> MACHINE ONE - SELECT BALL SET DATA > MACHINE ONE - BALL SET A\"\n"),
            std::string::npos);
}

}  // namespace
}  // namespace korvanda::testing
