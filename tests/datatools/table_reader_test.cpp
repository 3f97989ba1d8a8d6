/*
 * Hands whole texts to ReadTable and checks the drawings, refusals, notes and holes that come back
 * in one TableReading. With a header the columns are found by name, without one by position, and
 * the cases cover both. The tables for refusals, date order and publishers' layouts pass a fixed
 * today, so their results do not shift with the clock. List sizes are asserted before elements are
 * indexed, so a wrong count ends the test, with its remaining cases, instead of reading past a
 * list's end.
 */
#include "datatools/table_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace korvanda::datatools {
namespace {

const std::vector<int> kJune15 = {7, 21, 29, 36, 39};

struct ColumnCase {
  const char* name;
  const char* text;
  // Left empty, it stands for kJune15, as in the semicolon case.
  std::vector<int> numbers;  // of the one drawing, dated 2023-06-15
};

TEST(ReadTable, FindsTheDateAndTheFiveNumbersInEachShape) {
  // By position, a lone number before the date is the draw number: 4711,2023-06-15,7,21,29,36,39
  // gives five numbers, not six. The byte order mark sits in a literal of its own because a hex
  // escape takes in every hex digit that follows, and the d and a of "date" are hex digits.
  const ColumnCase cases[] = {
      {"comma, header", "date,n1,n2,n3,n4,n5\n2023-06-15,7,21,29,36,39\n", kJune15},
      {"semicolon, header", "Date;N1;N2;N3;N4;N5\r\n15.06.2023;7;21;29;36;39\r\n", {}},
      {"tab, header", "Draw Date\tBall 1\tBall 2\tBall 3\tBall 4\tBall 5\n06/15/2023\t7\t21\t29\t36\t39\n", kJune15},
      {"blanks, no header", "2023-06-15 7 21 29 36 39\n", kJune15},
      {"comma, no header", "06/15/2023,7,21,29,36,39\n", kJune15},
      {"columns out of order by name", "n2,n1,date,n3,n4,n5\n21,7,2023-06-15,29,36,39\n", kJune15},
      {"extra columns by name",
       "Draw,Draw Date,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Bonus,Jackpot\n"
       "4711,2023-06-15,7,21,29,36,39,12,\"$1,000,000\"\n",
       kJune15},
      {"one winning-numbers field, dashes", "Draw Date,Winning Numbers\n06/15/2023,7-21-29-36-39\n", kJune15},
      {"one winning-numbers field, blanks", "date,winning numbers\n2023-06-15,\"7 21 29 36 39\"\n", kJune15},
      {"quoted date with a comma", "\"Draw Date\",\"Winning Numbers\"\n\"Thu, Jun 15, 2023\",\"7-21-29-36-39\"\n",
       kJune15},
      {"word date, no header", "THURSDAY, JUNE 15, 2023 7-21-29-36-39\n", kJune15},
      {"draw number before the date", "4711,2023-06-15,7,21,29,36,39\n", kJune15},
      {"the winning-numbers file's own form",
       "VELOR DROVA - WINNING NUMBERS\r\n\r\nDATE      WINNING NUMBERS\r\n"
       "--------  ---------------\r\n06/15/23  7-21-29-36-39\r\n",
       kJune15},
      {"drawn order kept", "date,n1,n2,n3,n4,n5\n2023-06-15,39,7,36,21,29\n", {39, 7, 36, 21, 29}},
      {"leading zeros", "2023-06-15,07,21,29,36,39\n", kJune15},
      {"a byte order mark",
       "\xEF\xBB\xBF"
       "date,n1,n2,n3,n4,n5\n2023-06-15,7,21,29,36,39\n",
       kJune15},
  };
  for (const ColumnCase& c : cases) {
    SCOPED_TRACE(c.name);
    TableOptions options;
    // The case is picked by the start of its name, so renaming it would run it without the
    // day-first order.
    if (std::string(c.name).rfind("semicolon", 0) == 0) options.order = DateOrder::DayMonthYear;
    const TableReading r = ReadTable(c.text, options);
    // The message is built only when the assertion fails, so refused[0] is not touched while the
    // list is empty.
    ASSERT_EQ(r.refused.size(), 0u) << r.refused[0].reason;
    ASSERT_EQ(r.drawings.size(), 1u);
    EXPECT_EQ(r.drawings[0].date, (Date{2023, 6, 15}));
    EXPECT_EQ(r.drawings[0].numbers, c.numbers.empty() ? kJune15 : c.numbers);
  }
}

// One line of a table without its line end. It is a std::string because the overlong row of 5000
// sevens is built at run time.
struct RefusalCase {
  std::string row;
  const char* reason;
};

TEST(ReadTable, RefusesEachBadRowWithItsReason) {
  const RefusalCase cases[] = {
      {"2023-06-15,7,21,40,36,39", "40 is not between 1 and 39"},
      {"2023-06-15,7,21,0,36,39", "0 is not between 1 and 39"},
      {"2023-06-15,7,21,29,36", "only 4 numbers"},
      {"2023-06-15,7,21,29,36,39,12", "6 numbers; a drawing has 5"},
      {"2023-06-15,7,21,21,36,39", "21 is there twice"},
      {"2023-06-15,7,21,x3,36,39", "x3 is not a whole number"},
      {"2023-06-15,7,21,2.5,36,39", "2.5 is not a whole number"},
      {"13/45/2023,7,21,29,36,39", "13/45/2023 is not a date"},
      {"2031-01-01,7,21,29,36,39", "2031-01-01 is in the future"},
      {"1950-01-01,7,21,29,36,39", "outside 1969-2068"},
      {"7,21,29,36,39", "no date in this row"},
      {"2023-06-15", "no numbers"},
      {std::string(5000, '7'), "characters is no drawing"},
      {"2023-06-15,7,21,\x01,36,39", "binary bytes"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.reason);
    const std::string text = "2023-06-14,1,2,3,4,5\n" + c.row + "\n";
    // Today is 1 January 2024, which puts 2031-01-01 in the future and leaves June 2023 in the
    // past.
    const TableReading r = ReadTable(text, {DateOrder::MonthDayYear, Date{2024, 1, 1}});
    ASSERT_EQ(r.refused.size(), 1u);
    EXPECT_EQ(r.refused[0].line, 2);
    // The case holds only a piece of the reason, so wording around it, such as the length of the
    // overlong row, may change freely.
    EXPECT_NE(r.refused[0].reason.find(c.reason), std::string::npos) << r.refused[0].reason;
    EXPECT_EQ(r.drawings.size(), 1u);
  }
}

// The header fixes which field is the date, so "soon" is reported as a bad date; by position a row
// without one gets "no date in this row". The empty n2 field is passed over and leaves 7, 29, 36
// and 39, hence four numbers.
TEST(ReadTable, ByNameAFieldThatIsNoDateOrNoNumberIsRefused) {
  const TableReading r = ReadTable("date,n1,n2,n3,n4,n5\nsoon,7,21,29,36,39\n2023-06-15,7,,29,36,39\n", {});
  ASSERT_EQ(r.refused.size(), 2u);
  EXPECT_EQ(r.refused[0].reason, "soon is not a date");
  EXPECT_EQ(r.refused[1].reason, "only 4 numbers");
}

TEST(ReadTable, AHeaderWithOtherThanFiveNumberColumnsRefusesItsRows) {
  // Four and seven number columns, one header on each side of the allowed five. The row below
  // stays the same, so the header's count is what changes.
  for (const char* header : {"date,n1,n2,n3,n4\n", "date,n1,n2,n3,n4,n5,n6,n7\n"}) {
    SCOPED_TRACE(header);
    const TableReading r = ReadTable(std::string(header) + "2023-06-15,7,21,29,36,39,1,2\n", {});
    ASSERT_EQ(r.refused.size(), 1u);
    EXPECT_NE(r.refused[0].reason.find("number columns"), std::string::npos) << r.refused[0].reason;
  }
}

TEST(ReadTable, TextWithoutDigitsIsNoRowAndNothingIsNoDrawing) {
  // The second text has digits in its column names, yet a header alone yields neither a drawing
  // nor a refusal.
  for (const char* text : {"", "date,n1,n2,n3,n4,n5\n", "\r\n\r\n", "Notes\n----\n"}) {
    SCOPED_TRACE(text);
    const TableReading r = ReadTable(text, {});
    EXPECT_TRUE(r.drawings.empty());
    EXPECT_TRUE(r.refused.empty());
  }
}

TEST(ReadTable, StopsAtThePayoffMarkerAndAtCtrlZ) {
  const TableReading r = ReadTable("06/15/23  7-21-29-36-39\nVELOR DROVA payoff history\n06/14/23  1-2-3-4-5\n", {});
  EXPECT_EQ(r.drawings.size(), 1u);
  // Split after \x1A because the escape would otherwise take in the 06 of the date as more hex
  // digits.
  const TableReading z = ReadTable(
      "06/15/23  7-21-29-36-39\n\x1A"
      "06/14/23  1-2-3-4-5\n",
      {});
  EXPECT_EQ(z.drawings.size(), 1u);
}

TEST(ReadTable, MixedDateFormsInOneFileAreEachRead) {
  // The form is settled row by row: year first, month as a word, then slashes with a two-digit
  // year. 6/13/23 can only be month first, since there is no month 13.
  const TableReading r =
      ReadTable("2023-06-15,7,21,29,36,39\nJune 14, 2023,6,22,29,31,34\n6/13/23,5,10,16,19,30\n", {});
  ASSERT_EQ(r.drawings.size(), 3u);
  EXPECT_EQ(r.drawings[1].date, (Date{2023, 6, 14}));
  EXPECT_EQ(r.drawings[2].date, (Date{2023, 6, 13}));
}

struct OrderCase {
  const char* name;
  std::string rows;  // the dates of the rows, one a line
  // Empty leaves the order for ReadTable to find from the rows.
  std::optional<DateOrder> order;
  std::vector<Date> dates;  // of the drawings taken
  // Which of the two it is depends on the outcome: compared whole with date_order when no row was
  // refused, else looked for in each refusal.
  const char* note;         // the summary's words, or a part of each refusal
};

TEST(ReadTable, DecidesTheDateColumnsOrderFromAllItsRows) {
  const OrderCase cases[] = {
      {"dotted dates are day first",
       "08.01.2024\n",
       {},
       {{2024, 1, 8}},
       "dates read day first: 08.01.2024 is 8 January 2024"},
      {"short dotted dates too", "8.1.24\n", {}, {{2024, 1, 8}}, "dates read day first: 8.1.24 is 8 January 2024"},
      {"one row that fits day first only decides",
       "08/01/2023\n13/01/2023\n",
       {},
       {{2023, 1, 8}, {2023, 1, 13}},
       "dates read day first: 08/01/2023 is 8 January 2023"},
      {"and month first the same way",
       "08.01.2023\n01.13.2023\n",
       {},
       {{2023, 8, 1}, {2023, 1, 13}},
       "dates read month first: 08.01.2023 is 1 August 2023"},
      {"slashes that fit both are month first",
       "08/01/2023\n",
       {},
       {{2023, 8, 1}},
       "dates read month first: 08/01/2023 is 1 August 2023"},
      {"an order given wins",
       "08.01.2023\n13.01.2023\n",
       DateOrder::MonthDayYear,
       {{2023, 8, 1}},
       "is not a date read month first"},
      {"a year first needs no order", "2023-01-08\n", {}, {{2023, 1, 8}}, ""},
      {"rows that contradict are refused naming both",
       "08/01/2023\n13/01/2023\n01/13/2023\n2023-01-02\n",
       {},
       {{2023, 1, 2}},
       "line 3 (13/01/2023) is day first, line 4 (01/13/2023) month first"},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = "date,n1,n2,n3,n4,n5\n";
    std::istringstream rows(c.rows);
    // Each date gets the same five numbers, so the date is all that differs between rows.
    for (std::string date; std::getline(rows, date);) text += date + ",7,21,29,36,39\n";
    // Today lies after 8 January 2024 but before 1 August 2024, the month-first reading of
    // 08.01.2024.
    const TableReading r = ReadTable(text, {c.order, Date{2024, 2, 1}});
    std::vector<Date> dates;
    for (const SourceDrawing& d : r.drawings) dates.push_back(d.date);
    EXPECT_EQ(dates, c.dates);
    if (r.refused.empty()) {
      EXPECT_EQ(r.date_order, c.note);
    } else {
      for (const Refusal& f : r.refused) EXPECT_NE(f.reason.find(c.note), std::string::npos) << f.reason;
    }
  }
}

struct PublisherCase {
  const char* name;
  std::string text;
  // Goes into the options as the drawing to take when the headings name several. Case does not
  // matter: "MIDDAY" finds "Midday Winning Numbers".
  std::string drawing;
  std::vector<std::vector<int>> numbers;  // of the drawings taken, in file order
  // One for each drawing taken, 0 where the table gives no draw number.
  std::vector<int> draws;
  std::vector<std::string> notes;
  std::vector<std::string> refused;  // a part of each reason
};

TEST(ReadTable, ReadsPublishersTablesAsPublished) {
  const PublisherCase cases[] = {
      {"a download with a title, headings in columns, an underline and notes",
       "Download Winning Numbers from www.example.org on 9/5/2019 7:42:59 AM\n"
       "\n"
       "Draw #  Draw Date   Winning Numbers\n"
       "------  ----------  ---------------\n"
       "9433    09/04/2019  13 16 22 24 33\n"
       "9432    09/03/2019  01 02 12 22 30\n"
       "\n"
       "Numbers are unofficial; the official list governs.\n"
       "Total: 2 drawings\n",
       "",
       {{13, 16, 22, 24, 33}, {1, 2, 12, 22, 30}},
       {9433, 9432},
       {"lines 1-4: a title and column headings, skipped", "lines 8-9: notes after the last drawing, skipped"},
       {}},
      {"a multiplier column",
       "Draw Date,Winning Numbers,Multiplier\n09/04/2019,13-16-22-24-33,3\n",
       "",
       {{13, 16, 22, 24, 33}},
       {0},
       {},
       {}},
      {"a bonus after the five",
       "Draw Date,Winning Numbers\n09/04/2019,13 16 22 24 33 + 29\n09/03/2019,01 02 12 22 30 Bonus 18\n",
       "",
       {{13, 16, 22, 24, 33}, {1, 2, 12, 22, 30}},
       {0, 0},
       {},
       {}},
      {"a bonus by position", "09/04/2019 13 16 22 24 33 + 29\n", "", {{13, 16, 22, 24, 33}}, {0}, {}, {}},
      {"dates with their time",
       "Draw Date,Winning Numbers\n2019-09-04T00:00:00.000,13 16 22 24 33\n09/03/2019 12:00:00 AM,01 02 12 22 30\n",
       "",
       {{13, 16, 22, 24, 33}, {1, 2, 12, 22, 30}},
       {0, 0},
       {},
       {}},
      {"a time by position", "09/04/2019 7:30 PM 13 16 22 24 33\n", "", {{13, 16, 22, 24, 33}}, {0}, {}, {}},
      {"six numbers and no bonus named are refused",
       "Draw Date,Winning Numbers\n09/04/2019,13 16 22 24 33 29\n",
       "",
       {},
       {},
       {},
       {"6 numbers"}},
      {"two drawings a day, none chosen",
       "Draw Date,Evening Winning Numbers,Evening Bonus #,Midday Winning Numbers,Midday Bonus #\n"
       "09/04/2019,13-16-22-24-33,5,04-12-25-32-36,9\n09/03/2019,01-02-12-22-30,7,,\n",
       "",
       {},
       {},
       {},
       {"2 drawings a day (Evening Winning Numbers, Midday Winning Numbers); the history holds one a day: "
        "--drawing evening or --drawing midday takes one",
        "two drawings a day, see --drawing", "two drawings a day, see --drawing"}},
      {"two drawings a day, one chosen",
       "Draw Date,Evening Winning Numbers,Evening Bonus #,Midday Winning Numbers,Midday Bonus #\n"
       "09/04/2019,13-16-22-24-33,5,04-12-25-32-36,9\n",
       "MIDDAY",
       {{4, 12, 25, 32, 36}},
       {0},
       {},
       {}},
      {"two drawings a day in numbered columns",
       "Draw Date,Midday Ball 1,Midday Ball 2,Midday Ball 3,Midday Ball 4,Midday Ball 5,Evening Ball 1,"
       "Evening Ball 2,Evening Ball 3,Evening Ball 4,Evening Ball 5\n09/04/2019,4,12,25,32,36,13,16,22,24,33\n",
       "evening",
       {{13, 16, 22, 24, 33}},
       {0},
       {},
       {}},
      {"numbered columns of two drawings, none chosen",
       "Draw Date,Midday Ball 1,Midday Ball 2,Midday Ball 3,Midday Ball 4,Midday Ball 5,Evening Ball 1,"
       "Evening Ball 2,Evening Ball 3,Evening Ball 4,Evening Ball 5\n09/04/2019,4,12,25,32,36,13,16,22,24,33\n",
       "",
       {},
       {},
       {},
       {"2 drawings a day (Midday Ball, Evening Ball); the history holds one a day: --drawing midday or "
        "--drawing evening takes one",
        "two drawings a day"}},
      {"two drawings a day, a word that names neither",
       "Draw Date,Evening Winning Numbers,Midday Winning Numbers\n09/04/2019,13-16-22-24-33,04-12-25-32-36\n",
       "noon",
       {},
       {},
       {},
       {"no drawing's heading holds \"noon\"", "two drawings a day"}},
  };
  for (const PublisherCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TableReading r = ReadTable(c.text, {{}, Date{2024, 1, 1}, c.drawing});
    std::vector<std::vector<int>> numbers;
    std::vector<int> draws;
    for (const SourceDrawing& d : r.drawings) {
      numbers.push_back(d.numbers);
      draws.push_back(d.draw);
    }
    EXPECT_EQ(numbers, c.numbers);
    EXPECT_EQ(draws, c.draws);
    std::vector<std::string> notes;
    for (const Note& n : r.notes) notes.push_back(n.text);
    // Notes are compared whole, so an empty list also proves that a dropped multiplier or bonus
    // column is not reported.
    EXPECT_EQ(notes, c.notes);
    ASSERT_EQ(r.refused.size(), c.refused.size());
    // Refusals are matched by place, the one for the headings ahead of those for the rows.
    for (std::size_t i = 0; i < c.refused.size(); ++i) {
      EXPECT_NE(r.refused[i].reason.find(c.refused[i]), std::string::npos) << r.refused[i].reason;
    }
  }
}

TEST(ReadTable, NamesTheRunsOfMissingDrawNumbersAndRefusesOneNumberTwice) {
  // Both repeated draws share a date. 9433 comes back with other numbers and is refused; 9431
  // comes back with the same five reversed, which is no contradiction.
  const TableReading r = ReadTable(
      "Draw,Draw Date,Winning Numbers\n"
      "9539,12/19/2019,23-31-34-35-36\n"
      "9538,12/18/2019,2-6-9-23-34\n"
      "9433,09/04/2019,13-16-22-24-33\n"
      "9433,09/04/2019,1-2-12-22-30\n"
      "9431,09/02/2019,4-12-25-32-36\n"
      "9431,09/02/2019,36-32-25-12-4\n",
      {});
  ASSERT_EQ(r.refused.size(), 1u);
  EXPECT_EQ(r.refused[0].line, 5);
  EXPECT_EQ(r.refused[0].reason, "draw 9433 is also on line 4 with other numbers");
  // Holes come oldest first though the file runs newest first. Their dates follow from the
  // neighbours: 9433 on 09/04 and 9538 on 12/18 leave 09/05 to 12/17, which is 104 days for the
  // 104 draws 9434 to 9537.
  ASSERT_EQ(r.holes.size(), 2u);
  EXPECT_EQ(HoleText(r.holes[0], "results.txt"), "draw 9432, 09/03/19, is not in results.txt");
  EXPECT_EQ(HoleText(r.holes[1], "results.txt"), "draws 9434-9537, 09/05/19 to 12/17/19, are not in results.txt");
  // Six rows less the refused one; the repeated 9431 still counts as a drawing here.
  EXPECT_EQ(r.drawings.size(), 5u);
}

}  // namespace
}  // namespace korvanda::datatools
