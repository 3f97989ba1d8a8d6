/*
 * Imports drawings and drawing days into test folders and compares the exit status, both output
 * streams and the files left behind. ImportHistory feeds in the whole history in several shapes
 * and expects the shipped drawings back; ImportSmall starts each test from a short Drova.TXT, so
 * that a single misplaced byte shows; the pre-test cases do the same with PreDrova.TXT. Status 0
 * stands for a complete import, 1 for refused or conflicting input, 2 for file errors. The dates
 * need a fixed today: 2023-06-16 must be accepted and 2024-01-02 must be in the future.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "data/drawings.h"
#include "datatools/dates.h"
#include "machine/failure.h"
#include "tests/datatools/tool_rig.h"

namespace korvanda::testing {
namespace {

namespace fs = std::filesystem;
using datatools::Date;

// The history's rows: date, then the five numbers.
struct HistoryRow {
  Date date;
  // Kept as text, since the shapes only join them with other separators and do not calculate with
  // them.
  std::vector<std::string> numbers;
};

// Reads the date by fixed positions: in 1992-02-04 the parts at 0, 5 and 8 give 1992, 2 and 4.
// Each row after the header must therefore start with a year-first date padded with zeros;
// whatever follows the first comma is taken as the numbers.
std::vector<HistoryRow> History() {
  std::vector<HistoryRow> rows;
  std::istringstream in(ReadFile(HistoryCsv()));
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream s(line);
    for (std::string part; std::getline(s, part, ',');) f.push_back(part);
    HistoryRow r{{std::stoi(f[0].substr(0, 4)), std::stoi(f[0].substr(5, 2)), std::stoi(f[0].substr(8, 2))},
                 {f.begin() + 1, f.end()}};
    rows.push_back(r);
  }
  return rows;
}

// Puts the separator before each item but the first, so one item comes back bare and an empty list
// gives an empty string.
std::string Joined(const std::vector<std::string>& v, const std::string& sep) {
  std::string out;
  for (std::size_t i = 0; i < v.size(); ++i) out += (i ? sep : "") + v[i];
  return out;
}

// Pads to two digits, 4 to "04", and keeps just the last two of a longer value, 1992 to "92". The
// value must not be negative.
std::string Two(int v) { return std::string{static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)}; }

// The history written again in another shape.
struct Shape {
  const char* name;
  std::vector<std::string> options;
  // Empty where the dates allow one reading only, as with a month in words or the year first; the
  // summary then has no words on the order.
  std::string order;  // the summary's words on the date order
  // A plain function pointer, so the lambdas in the table can capture nothing; all they need must
  // come in through the rows.
  std::string (*write)(const std::vector<HistoryRow>& rows);
};

// No shape passes --date-order, so the importer has to find the order from the dates themselves. A
// day above 12 settles it for the whole text, even for 04.02.1992, which could be read either way.
const Shape kShapes[] = {
    {"semicolons, day first, header",
     {},
     "dates read day first: 04.02.1992 is 4 February 1992; ",
     [](const std::vector<HistoryRow>& rows) {
       std::string out = "Datum;N1;N2;N3;N4;N5\r\n";
       for (const auto& r : rows) {
         out += Two(r.date.day) + "." + Two(r.date.month) + "." + std::to_string(r.date.year) + ";" +
                Joined(r.numbers, ";") + "\r\n";
       }
       return out;
     }},
    {"tabs, word dates, header",
     {},
     "",
     [](const std::vector<HistoryRow>& rows) {
       std::string out = "Draw Date\tBall 1\tBall 2\tBall 3\tBall 4\tBall 5\n";
       for (const auto& r : rows) out += datatools::PretestDateLine(r.date) + "\t" + Joined(r.numbers, "\t") + "\n";
       return out;
     }},
    {"blanks, short dates, no header",
     {},
     "dates read month first: 02/04/92 is 4 February 1992; ",
     [](const std::vector<HistoryRow>& rows) {
       std::string out;
       // The same form as a line of Drova.TXT: short date, two blanks, numbers joined by dashes.
       for (const auto& r : rows) out += datatools::ShortDate(r.date) + "  " + Joined(r.numbers, "-") + "\n";
       return out;
     }},
    {"extra columns, quoted, header",
     {},
     "dates read month first: 2/4/1992 is 4 February 1992; ",
     [](const std::vector<HistoryRow>& rows) {
       // The headings have to pick the columns. The bonus 7 would pass as a sixth number, the draw
       // number stands before the date, and the comma in "$1,000" splits the row unless the quotes
       // are respected.
       std::string out = "\"Draw\",\"Draw Date\",\"Winning Numbers\",\"Bonus\",\"Jackpot\"\n";
       int draw = 1;
       for (const auto& r : rows) {
         out += std::to_string(draw++) + ",\"" + std::to_string(r.date.month) + "/" + std::to_string(r.date.day) + "/" +
                std::to_string(r.date.year) + "\",\"" + Joined(r.numbers, " ") + "\",7,\"$1,000\"\n";
       }
       return out;
     }},
    {"shuffled rows, no header",
     {},
     "",
     [](const std::vector<HistoryRow>& rows) {
       std::vector<HistoryRow> shuffled = rows;
       // A fixed seed keeps the shuffle the same from run to run, so a failure can be repeated.
       std::mt19937 rng(15);
       std::shuffle(shuffled.begin(), shuffled.end(), rng);
       std::string out;
       for (const auto& r : shuffled) out += datatools::IsoDate(r.date) + "," + Joined(r.numbers, ",") + "\n";
       return out;
     }},
};

class ImportHistory : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so the tests of this fixture need no
    // check of their own.
    if (!fs::exists(HistoryCsv())) GTEST_SKIP() << "no shared history at " << HistoryCsv();
  }
};

TEST_F(ImportHistory, TheRealHistoryIntoAnEmptyFolderGivesTheShippedDrawings) {
  ToolRig rig;
  const ToolRun r = rig.Import({HistoryCsv().string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, rig.Path("Drova.TXT") + ": 10723 added, 0 already there, 0 replaced, 0 refused; written\n");
  const std::string made = ReadFile(rig.path() / "Drova.TXT");
  // Compares drawings, not bytes: the text around them may differ between a newly made file and
  // the shipped one.
  EXPECT_EQ(DrawingLines(made), DrawingLines(ReadFile(ShippedFile("Drova.TXT"))));
  // The program reads the new file as it reads the shipped one.
  EXPECT_EQ(data::ConvertWinningText(made), data::ConvertWinningText(ReadFile(ShippedFile("Drova.TXT"))));
  // There was no old file to keep, so no backup may appear.
  EXPECT_FALSE(fs::exists(rig.path() / "Drova.BAK"));
}

TEST_F(ImportHistory, ReshapedCopiesGiveTheSameDrawingsAndFindTheShippedFileCurrent) {
  const std::vector<HistoryRow> rows = History();
  const std::vector<std::string> shipped = DrawingLines(ReadFile(ShippedFile("Drova.TXT")));
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    ToolRig rig;
    const std::string source = rig.Path("results.txt");
    rig.dir.Write("results.txt", shape.write(rows));
    // Each shape meets both extremes: a folder where the whole history is new, and one where all
    // of it is already there.
    fs::create_directory(rig.path() / "empty");
    fs::create_directory(rig.path() / "shipped");
    fs::copy_file(ShippedFile("Drova.TXT"), rig.path() / "shipped" / "Drova.TXT");

    // Both runs share these options and the source; only the folder given with --dir differs.
    std::vector<std::string> args = shape.options;
    args.push_back(source);
    std::vector<std::string> into_empty = {"--dir", rig.Path("empty")};
    into_empty.insert(into_empty.end(), args.begin(), args.end());
    ToolRun r = rig.RunBare(datatools::ImportCommand, into_empty);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(DrawingLines(ReadFile(rig.path() / "empty" / "Drova.TXT")), shipped);

    std::vector<std::string> into_shipped = {"--dir", rig.Path("shipped")};
    into_shipped.insert(into_shipped.end(), args.begin(), args.end());
    r = rig.RunBare(datatools::ImportCommand, into_shipped);
    EXPECT_EQ(r.status, 0) << r.err;
    // The words on the date order are expected even when nothing is added, because the rows were
    // still read with that order.
    EXPECT_EQ(r.out, rig.Path("shipped/Drova.TXT") + ": 0 added, 10723 already there, 0 replaced, 0 refused; " +
                         shape.order + "nothing to change\n")
        << r.err;
    // Compared byte for byte: with nothing to change, the file must not come out rewritten in a
    // slightly different form.
    EXPECT_EQ(ReadFile(rig.path() / "shipped" / "Drova.TXT"), ReadFile(ShippedFile("Drova.TXT")));
    EXPECT_FALSE(fs::exists(rig.path() / "shipped" / "Drova.BAK"));
  }
}

// A small Drova.TXT in the shipped form, with text around the drawings.
constexpr const char* kSmall =
    "VELOR DROVA - WINNING NUMBERS\r\n"
    "\r\n"
    "DATE      WINNING NUMBERS\r\n"
    "--------  ---------------\r\n"
    "06/15/23  7-21-29-36-39\r\n"
    "06/13/23  5-10-16-19-30\r\n"
    "06/12/23  9-12-26-32-35\r\n"
    "\r\n"
    "VELOR DROVA payoff history\r\n"
    "06/01/23  paid 1-2-3-4-5\r\n";

class ImportSmall : public ::testing::Test {
 protected:
  void SetUp() override { rig.dir.Write("Drova.TXT", kSmall); }
  std::string Drova() const { return rig.dir.Read("Drova.TXT"); }
  // Writes over the same new.csv on each call, so a test can import several times and still expect
  // one path in the messages. The options are taken by value because the path is appended to them.
  ToolRun ImportText(const std::string& text, std::vector<std::string> options = {}) {
    rig.dir.Write("new.csv", text);
    options.push_back(rig.Path("new.csv"));
    return rig.Import(options);
  }
  ToolRig rig;
};

TEST_F(ImportSmall, NewDrawingsGoAmongTheDrawingsByDateAndEveryOtherByteStays) {
  // One row for each place: June 16 goes above the first drawing, June 14 between two, and June 11
  // below the last but before the blank line. June 15 has the numbers of the file in reverse,
  // which counts as already there and leaves the old line alone. Without --sorted, 39-1-2-3-4
  // keeps the order of the source.
  const ToolRun r = ImportText(
      "date,n1,n2,n3,n4,n5\n2023-06-14,6,22,29,31,34\n2023-06-16,39,1,2,3,4\n"
      "2023-06-11,5,7,12,24,27\n2023-06-15,39,36,29,21,7\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, rig.Path("Drova.TXT") +
                       ": 3 added, 1 already there, 0 replaced, 0 refused; written, the old file kept as Drova.BAK\n");
  EXPECT_EQ(Drova(),
            "VELOR DROVA - WINNING NUMBERS\r\n"
            "\r\n"
            "DATE      WINNING NUMBERS\r\n"
            "--------  ---------------\r\n"
            "06/16/23  39-1-2-3-4\r\n"
            "06/15/23  7-21-29-36-39\r\n"
            "06/14/23  6-22-29-31-34\r\n"
            "06/13/23  5-10-16-19-30\r\n"
            "06/12/23  9-12-26-32-35\r\n"
            "06/11/23  5-7-12-24-27\r\n"
            "\r\n"
            "VELOR DROVA payoff history\r\n"
            "06/01/23  paid 1-2-3-4-5\r\n");
  // The backup must be the old file byte for byte.
  EXPECT_EQ(rig.dir.Read("Drova.BAK"), kSmall);
}

TEST_F(ImportSmall, SortedWritesTheNumbersAscendingAndLineEndsFollowTheFile) {
  // Replaces the fixture's text with one that ends its lines in a bare newline; the added line
  // must do the same and not bring in a carriage return.
  rig.dir.Write("Drova.TXT", "06/15/23  7-21-29-36-39\n");
  const ToolRun r = ImportText("2023-06-16,39,1,2,3,4\n", {"--sorted"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Drova(), "06/16/23  1-2-3-4-39\n06/15/23  7-21-29-36-39\n");
}

TEST_F(ImportSmall, DryRunShowsTheDiffAndWritesNothing) {
  const ToolRun r = ImportText("2023-06-14,6,22,29,31,34\n", {"--dry-run"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "--- Drova.TXT\n"
            "+++ Drova.TXT\n"
            "@@ -3,6 +3,7 @@\n"
            " DATE      WINNING NUMBERS\n"
            " --------  ---------------\n"
            " 06/15/23  7-21-29-36-39\n"
            "+06/14/23  6-22-29-31-34\n"
            " 06/13/23  5-10-16-19-30\n"
            " 06/12/23  9-12-26-32-35\n"
            " \n" +
                rig.Path("Drova.TXT") +
                ": 1 added, 0 already there, 0 replaced, 0 refused; dry run, nothing written\n");
  EXPECT_EQ(Drova(), kSmall);
  EXPECT_FALSE(fs::exists(rig.path() / "Drova.BAK"));
  // A dry run exits as the real run would.
  EXPECT_EQ(ImportText("2023-06-14,6,22,29,31,40\n", {"--dry-run"}).status, 1);
}

TEST_F(ImportSmall, ADayWithOtherNumbersIsAConflictUnlessReplaced) {
  ToolRun r = ImportText("2023-06-13,1,2,3,4,5\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, rig.Path("new.csv") +
                       ":1: 06/13/23 is in Drova.TXT at line 6 as 5-10-16-19-30, here as 1-2-3-4-5 (--replace takes "
                       "this one)\n");
  EXPECT_EQ(Drova(), kSmall);
  r = ImportText("2023-06-13,1,2,3,4,5\n", {"--replace"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("0 added, 0 already there, 1 replaced"), std::string::npos) << r.out;
  // The neighbours are part of the search, which proves that the new numbers took the place of the
  // old line and were not added beside it.
  EXPECT_NE(Drova().find("06/15/23  7-21-29-36-39\r\n06/13/23  1-2-3-4-5\r\n06/12/23"), std::string::npos);
}

TEST_F(ImportSmall, AConflictWithALineOfUnreadableNumbersShowsThemAsWritten) {
  std::string drova = Drova();
  // Damages one number without changing the length of the line. The row imported next has the
  // numbers that stood there before, yet it must be a conflict, since 1x cannot be compared.
  drova.replace(drova.find("5-10-16"), 7, "5-1x-16");
  rig.dir.Write("Drova.TXT", drova);
  const ToolRun r = ImportText("2023-06-13,5,10,16,19,30\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, rig.Path("new.csv") +
                       ":1: 06/13/23 is in Drova.TXT at line 6 as 5-1x-16-19-30, here as 5-10-16-19-30 (--replace "
                       "takes this one)\n");
}

TEST_F(ImportSmall, RefusedRowsStopTheWholeImportUnlessSkipped) {
  // The first row is good and the second is one number short, so the two runs differ only in what
  // becomes of the good row.
  const std::string text = "2023-06-14,6,22,29,31,34\n2023-06-16,1,2,3,4\n";
  ToolRun r = ImportText(text);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, rig.Path("new.csv") + ":2: only 4 numbers\n");
  // The 1 added counts what would go in; the end of the line tells that nothing was written.
  EXPECT_EQ(r.out,
            rig.Path("Drova.TXT") +
                ": 1 added, 0 already there, 0 replaced, 1 refused; nothing written (--skip-bad writes the rest)\n");
  EXPECT_EQ(Drova(), kSmall);
  r = ImportText(text, {"--skip-bad"});
  // Still 1 although the good row was written, so a script can tell that something was left out.
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(Drova().find("06/14/23  6-22-29-31-34"), std::string::npos);
}

TEST_F(ImportSmall, EveryRefusalIsListedAndPastTwentyCountedByReason) {
  std::string text;
  // The number 40 is just past the limit, so these 24 rows fail for one reason and the next 3,
  // dated in the future, for another.
  for (int day = 1; day <= 24; ++day) text += "2023-05-" + Two(day) + ",6,22,29,31,40\n";
  for (int day = 1; day <= 3; ++day) text += "2024-02-" + Two(day) + ",6,22,29,31,34\n";
  const ToolRun r = ImportText(text);
  EXPECT_EQ(r.status, 1);
  // One line for each of the 27 refused rows, then one total for each of the two reasons.
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 27 + 2) << r.err;
  EXPECT_NE(r.err.find(":27: 2024-02-03 is in the future\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("korvanda-import: 24 rows: a number not between 1 and 39\n"
                       "korvanda-import: 3 rows: a date in the future\n"),
            std::string::npos)
      << r.err;
}

TEST_F(ImportSmall, APublishersDownloadIsTakenWithItsNotesHolesAndDateOrder) {
  // The first date has 14 in front, which cannot be a month, so 11.06.2023 is read day first as
  // well. The draw numbers run from 9800 to 9797, which leaves 9798 and 9799 open, and the days
  // between are June 12 and 13.
  const ToolRun r = ImportText(
      "Download Winning Numbers from www.example.org on 14.6.2023 7:42:59\n"
      "\n"
      "Draw #;Draw Date;Winning Numbers;Bonus\n"
      "9800;14.06.2023;06 22 29 31 34;12\n"
      "9797;11.06.2023;05 07 12 24 27;3\n"
      "Total: 2\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // The title, the gap and the closing notes are only reported. None of them counts as a refusal,
  // so the status stays 0.
  EXPECT_EQ(r.err, rig.Path("new.csv") + ": lines 1-3: a title and column headings, skipped\n" + rig.Path("new.csv") +
                       ": line 6: notes after the last drawing, skipped\n" + rig.Path("new.csv") +
                       ":4: draws 9798-9799, 06/12/23 to 06/13/23, are not in " + rig.Path("new.csv") + "\n");
  EXPECT_EQ(r.out.substr(r.out.find("refused; ")),
            "refused; dates read day first: 11.06.2023 is 11 June 2023; written, the old file kept as Drova.BAK\n");
  EXPECT_NE(Drova().find("06/14/23  6-22-29-31-34"), std::string::npos);
}

struct BadInput {
  const char* name;
  // A std::string rather than a pointer, because one of the texts holds zero bytes that would end
  // a C string early.
  std::string text;
  int status;
  const char* message;  // a part of standard error
};

TEST_F(ImportSmall, BadInputsSayWhatIsWrongAndLeaveTheFileAlone) {
  // The binary literal is split so that the E is not read as another hex digit of the escape
  // before it, and its length of 16 is given to keep the zero bytes. The long line has 1 << 20,
  // that is 1048576, digits. In the last case the two rows contradict each other, not Drova.TXT.
  const BadInput cases[] = {
      {"empty file", "", 1, "new.csv: no drawings in it"},
      {"a header only", "date,n1,n2,n3,n4,n5\n", 1, "no drawings in it"},
      {"binary bytes",
       std::string("\x7f"
                   "ELF\x02\x01\x01\0\0\0 12 \x03\x04",
                   16) +
           "\n",
       1, "binary bytes"},
      {"a 1 MB line", std::string(1 << 20, '1') + "\n", 1, "characters is no drawing"},
      {"4 number columns", "date,n1,n2,n3,n4\n2023-06-14,6,22,29,31\n", 1, "the header names 4 number columns"},
      {"7 number columns", "date,n1,n2,n3,n4,n5,n6,n7\n2023-06-14,6,22,29,31,34,1,2\n", 1,
       "the header names 7 number columns"},
      {"a date in the future", "2024-01-02,6,22,29,31,34\n", 1, "2024-01-02 is in the future"},
      {"the same day twice, other numbers", "2023-06-14,6,22,29,31,34\n2023-06-14,6,22,29,31,35\n", 1,
       "06/14/23 is also at"},
  };
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.name);
    const ToolRun r = ImportText(c.text);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("nothing written"), std::string::npos) << r.out;
    // Also what lets the loop go on with the same folder: each case starts from an unchanged file.
    EXPECT_EQ(Drova(), kSmall);
  }
}

TEST_F(ImportSmall, RefusalsAndConflictsAreListedInLineOrder) {
  // Lines 1 and 3 conflict with days already there (found by the merge), line 2
  // is refused as it is read: listed by line all the same.
  const ToolRun r = ImportText("2023-06-15,1,2,3,4,6\n2023-06-17,1,2,3,4,45\n2023-06-13,5,10,16,19,31\n");
  EXPECT_EQ(r.status, 1);
  const std::string table = rig.Path("new.csv");
  // The whole text is compared, not parts of it, because the order of the lines is what this test
  // is about.
  EXPECT_EQ(
      r.err,
      table +
          ":1: 06/15/23 is in Drova.TXT at line 5 as 7-21-29-36-39, here as 1-2-3-4-6 (--replace takes this one)\n" +
          table + ":2: 45 is not between 1 and 39\n" + table +
          ":3: 06/13/23 is in Drova.TXT at line 6 as 5-10-16-19-30, here as 5-10-16-19-31 (--replace takes this "
          "one)\n");
}

TEST_F(ImportSmall, DuplicatedRowsAndMixedDateFormsAreTakenOnce) {
  // The second row is the first again, with the month in words and the numbers reversed, so it
  // counts as already there. In 6/16/23 the 16 can only be the day.
  const ToolRun r = ImportText("2023-06-14,6,22,29,31,34\nJune 14 2023,34,31,29,22,6\n6/16/23,1,2,3,4,5\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // The text after the folder is 45 characters long and the folder's own length varies, so the two
  // are added to cut the output at the same place.
  EXPECT_EQ(r.out.substr(0, 45 + rig.Path("").size()), rig.Path("Drova.TXT: 2 added, 1 already there, 0 replac"));
}

TEST_F(ImportSmall, StandardInputIsRead) {
  // Standard input gets a line in the form of Drova.TXT, without a header; the operand "-" selects
  // it.
  rig.Stdin("06/14/23  6-22-29-31-34\n");
  const ToolRun r = rig.Import({"-"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(Drova().find("06/14/23  6-22-29-31-34"), std::string::npos);
}

// The steps build on each other in one folder. The hooks set on the rig's io stay in force for
// later imports, so each must be replaced or cleared, and Drova.TXT written again, before the next
// step.
TEST_F(ImportSmall, FileErrorsExitTwoAndWriteNothing) {
  ToolRun r = rig.Import({rig.Path("missing.csv")});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "korvanda-import: " + rig.Path("missing.csv") + ": file not found\n");

  // Read-only: refused, even for root, who could replace it.
  ::chmod(rig.Path("Drova.TXT").c_str(), 0444);
  r = ImportText("2023-06-14,6,22,29,31,34\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "korvanda-import: " + rig.Path("Drova.TXT") + " is read-only; nothing written\n");
  // The mode is set back after this check, so that the steps below fail for their own reasons and
  // not because the file is read-only.
  EXPECT_EQ(Drova(), kSmall);
  ::chmod(rig.Path("Drova.TXT").c_str(), 0644);

  // Gone, or changed, between reading and writing.
  rig.io().before_write = [this] { fs::remove(rig.path() / "Drova.TXT"); };
  r = ImportText("2023-06-14,6,22,29,31,34\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "korvanda-import: " + rig.Path("Drova.TXT") + " vanished during the import; nothing written\n");
  // The import must not bring back a file that was removed while it ran.
  EXPECT_FALSE(fs::exists(rig.path() / "Drova.TXT"));
  // The hook has just removed the file; the next import needs it back to have something to read.
  rig.dir.Write("Drova.TXT", kSmall);
  // Now the hook adds a line instead, so the file is there but no longer holds what the import
  // read.
  rig.io().before_write = [this] { rig.dir.Write("Drova.TXT", std::string(kSmall) + "note\r\n"); };
  r = ImportText("2023-06-14,6,22,29,31,34\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("changed during the import"), std::string::npos);
  // Left in place, this hook would make the imports below stop at the changed file before they
  // reach the write that is to fail.
  rig.io().before_write = {};
  rig.dir.Write("Drova.TXT", kSmall);

  // A full disk, for the backup or for the file itself.
  for (const char* failing : {"Drova.BAK", "Drova.TXT"}) {
    SCOPED_TRACE(failing);
    // Stands in for the real write: it throws for the chosen name and returns without writing for
    // the other. The second round thus gets past the backup and fails at Drova.TXT itself.
    rig.io().write = [failing](std::string_view name, std::string_view) {
      if (name == failing)
        throw machine::Failure(machine::ErrorClass::Other, std::string(name) + ": No space left on device");
    };
    r = ImportText("2023-06-14,6,22,29,31,34\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "korvanda-import: cannot write " + rig.Path(failing) +
                         ": No space left on device; Drova.TXT not changed\n");
    // Holds for both rounds: a failed backup must stop the import, and a failed write must leave
    // the old text.
    EXPECT_EQ(Drova(), kSmall);
  }
}

TEST(Import, ANewFileGetsAHeadingAndTheProgramReadsIt) {
  ToolRig rig;
  // The rows come oldest first, while the new file must list them newest first.
  rig.dir.Write("new.csv", "2023-06-14,6,22,29,31,34\n2023-06-15,7,21,29,36,39\n");
  const ToolRun r = rig.Import({rig.Path("new.csv")});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string made = rig.dir.Read("Drova.TXT");
  EXPECT_EQ(made,
            "VELOR DROVA - WINNING NUMBERS\r\n\r\nDATE      WINNING NUMBERS\r\n--------  ---------------\r\n"
            "06/15/23  7-21-29-36-39\r\n06/14/23  6-22-29-31-34\r\n");
  // In the converted text the heading is gone and each number is followed by a blank, the last one
  // too.
  EXPECT_EQ(data::ConvertWinningText(made), "06/15/23 7 21 29 36 39 \r\n06/14/23 6 22 29 31 34 \r\n");
}

constexpr const char* kPretestSmall =
    "VELOR DROVA - DRAWING DAYS\r\n"
    "\r\n"
    "THURSDAY, JUNE 15, 2023\r\n"
    "DRAWING MACHINE 1\r\n"
    "BALL SET: C\r\n"
    "FIRST PRE-TEST: 04-01-03-27-29\r\n"
    "\r\n"
    "TUESDAY, JUNE 13, 2023\r\n"
    "DRAWING MACHINE 3\r\n"
    "BALL SET: F\r\n"
    "\r\n";

TEST(ImportPretest, DaysGoInByDateNewestFirstWithTheirOwnBackup) {
  ToolRig rig;
  rig.dir.Write("PreDrova.TXT", kPretestSmall);
  // Wednesday comes in mixed case with single digits and must be written in the form of the file,
  // 4-20-3 as 04-20-03. Its numbers keep their order. Thursday has the same numbers as the file in
  // reverse, so it is already there and its old line stays as it is.
  rig.dir.Write("days.txt",
                "Wednesday, June 14, 2023\nDrawing Machine 2\nBall Set: A\nFirst pre-test: 4-20-3-15-36\n"
                "SECOND PRE-TEST: 06-03-02-18-38\n\n"
                "THURSDAY, JUNE 15, 2023\nDRAWING MACHINE 1\nBALL SET: C\nFIRST PRE-TEST: 29-27-03-01-04\n");
  const ToolRun r = rig.Import({"--pretest", rig.Path("days.txt")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            rig.Path("PreDrova.TXT") +
                ": 1 added, 1 already there, 0 replaced, 0 refused; written, the old file kept as PreDrova.BAK\n");
  EXPECT_EQ(rig.dir.Read("PreDrova.TXT"),
            "VELOR DROVA - DRAWING DAYS\r\n"
            "\r\n"
            "THURSDAY, JUNE 15, 2023\r\n"
            "DRAWING MACHINE 1\r\n"
            "BALL SET: C\r\n"
            "FIRST PRE-TEST: 04-01-03-27-29\r\n"
            "\r\n"
            "WEDNESDAY, JUNE 14, 2023\r\n"
            "DRAWING MACHINE 2\r\n"
            "BALL SET: A\r\n"
            "FIRST PRE-TEST: 04-20-03-15-36\r\n"
            "SECOND PRE-TEST: 06-03-02-18-38\r\n"
            "\r\n"
            "TUESDAY, JUNE 13, 2023\r\n"
            "DRAWING MACHINE 3\r\n"
            "BALL SET: F\r\n"
            "\r\n");
  // The backup takes its name from PreDrova.TXT, so it does not overwrite one made for Drova.TXT.
  EXPECT_EQ(rig.dir.Read("PreDrova.BAK"), kPretestSmall);
}

TEST(ImportPretest, EachFaultOfADayIsRefused) {
  const BadInput cases[] = {
      {"machine 4", "FRIDAY, JUNE 16, 2023\nDRAWING MACHINE 4\nBALL SET: A\n", 1, ":2: machine 4 is not 1, 2 or 3"},
      {"ball set G", "FRIDAY, JUNE 16, 2023\nDRAWING MACHINE 1\nBALL SET: G\n", 1, ":3: ball set G is in no chart"},
      {"ball set 7", "FRIDAY, JUNE 16, 2023\nDRAWING MACHINE 1\nBALL SET: 7\n", 1,
       ":3: ball set 7 is not a letter A to F"},
      {"four numbers", "FRIDAY, JUNE 16, 2023\nDRAWING MACHINE 1\nBALL SET: A\nTHIRD PRE-TEST: 1-2-3-4\n", 1,
       ":4: THIRD PRE-TEST: only 4 numbers"},
      {"a number twice", "FRIDAY, JUNE 16, 2023\nDRAWING MACHINE 1\nBALL SET: A\nFIRST PRE-TEST: 1-2-3-4-4\n", 1,
       "4 is there twice"},
      {"no machine", "FRIDAY, JUNE 16, 2023\nBALL SET: A\n", 1, ":1: the day has no DRAWING MACHINE line"},
      {"wrong weekday", "MONDAY, JUNE 16, 2023\nDRAWING MACHINE 1\nBALL SET: A\n", 1, "June 16, 2023 is a Friday"},
      {"no date", "DRAWING MACHINE 1\n", 1, ":1: no date line before this line"},
      {"a conflict", "THURSDAY, JUNE 15, 2023\nDRAWING MACHINE 2\nBALL SET: C\n", 1, "is in PreDrova.TXT at line 3"},
      {"nothing", "notes only\n", 1, "no drawing days in it"},
  };
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.name);
    ToolRig rig;
    rig.dir.Write("PreDrova.TXT", kPretestSmall);
    rig.dir.Write("days.txt", c.text);
    const ToolRun r = rig.Import({"--pretest", rig.Path("days.txt")});
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // A day with a fault is refused as a whole: the lines of it that were in order must not reach
    // the file.
    EXPECT_EQ(rig.dir.Read("PreDrova.TXT"), kPretestSmall);
  }
}

}  // namespace
}  // namespace korvanda::testing
