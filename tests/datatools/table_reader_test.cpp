/*
 * Feeds ReadTable whole files as string literals and checks the two lists it hands back: the
 * drawings it took, and the rows it refused with their line and reason. The first test varies the
 * layout around one date; the later ones cover refusals, the header's column count, text without
 * rows, the markers that end reading, and mixed date forms. A refused row must leave the good row
 * before it in place.
 */
#include "datatools/table_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvanda::datatools {
namespace {

const std::vector<int> kJune15 = {7, 21, 29, 36, 39};

struct ColumnCase {
  const char* name;
  const char* text;
  // Empty stands for kJune15, which the check in the loop puts in its place, so no case can expect
  // a drawing without numbers.
  std::vector<int> numbers;  // of the one drawing, dated 2023-06-15
};

TEST(ReadTable, FindsTheDateAndTheFiveNumbersInEachShape) {
  // With a header the names decide: under n2,n1,date the row 21,7 must come out as 7, 21. Numbers
  // are compared in order and not sorted, so the drawn-order case lists its own.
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
    // The case's name picks the option. 15.06.2023 has the day first, and a renamed case would be
    // read in the default order.
    if (std::string(c.name).rfind("semicolon", 0) == 0) options.order = DateOrder::DayMonthYear;
    const TableReading r = ReadTable(c.text, options);
    // gtest evaluates the streamed part only when the assertion fails, and then refused has an
    // entry 0 to read.
    ASSERT_EQ(r.refused.size(), 0u) << r.refused[0].reason;
    ASSERT_EQ(r.drawings.size(), 1u);
    EXPECT_EQ(r.drawings[0].date, (Date{2023, 6, 15}));
    EXPECT_EQ(r.drawings[0].numbers, c.numbers.empty() ? kJune15 : c.numbers);
  }
}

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
    const TableReading r = ReadTable(text, {DateOrder::MonthDayYear, Date{2024, 1, 1}});
    ASSERT_EQ(r.refused.size(), 1u);
    EXPECT_EQ(r.refused[0].line, 2);
    EXPECT_NE(r.refused[0].reason.find(c.reason), std::string::npos) << r.refused[0].reason;
    EXPECT_EQ(r.drawings.size(), 1u);
  }
}

TEST(ReadTable, ByNameAFieldThatIsNoDateOrNoNumberIsRefused) {
  // The second row leaves n2 empty: it has five number columns but four values, so it is counted
  // as short and the gap is not called a bad number.
  const TableReading r = ReadTable("date,n1,n2,n3,n4,n5\nsoon,7,21,29,36,39\n2023-06-15,7,,29,36,39\n", {});
  ASSERT_EQ(r.refused.size(), 2u);
  EXPECT_EQ(r.refused[0].reason, "soon is not a date");
  EXPECT_EQ(r.refused[1].reason, "only 4 numbers");
}

TEST(ReadTable, AHeaderWithOtherThanFiveNumberColumnsRefusesItsRows) {
  // The row holds a date and seven values, so it fits the seven-column header and is still
  // refused: the header's own count must be 5.
  for (const char* header : {"date,n1,n2,n3,n4\n", "date,n1,n2,n3,n4,n5,n6,n7\n"}) {
    SCOPED_TRACE(header);
    const TableReading r = ReadTable(std::string(header) + "2023-06-15,7,21,29,36,39,1,2\n", {});
    ASSERT_EQ(r.refused.size(), 1u);
    EXPECT_NE(r.refused[0].reason.find("number columns"), std::string::npos) << r.refused[0].reason;
  }
}

TEST(ReadTable, TextWithoutDigitsIsNoRowAndNothingIsNoDrawing) {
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
  // The literal is split after \x1A because a hex escape takes in every hex digit that follows,
  // here the 06 of the date.
  const TableReading z = ReadTable(
      "06/15/23  7-21-29-36-39\n\x1A"
      "06/14/23  1-2-3-4-5\n",
      {});
  EXPECT_EQ(z.drawings.size(), 1u);
}

TEST(ReadTable, MixedDateFormsInOneFileAreEachRead) {
  // The form is worked out row by row. In the second row the comma after June 14 belongs to the
  // date, while the one after 2023 separates it from the 6.
  const TableReading r =
      ReadTable("2023-06-15,7,21,29,36,39\nJune 14, 2023,6,22,29,31,34\n6/13/23,5,10,16,19,30\n", {});
  ASSERT_EQ(r.drawings.size(), 3u);
  EXPECT_EQ(r.drawings[1].date, (Date{2023, 6, 14}));
  EXPECT_EQ(r.drawings[2].date, (Date{2023, 6, 13}));
}

}  // namespace
}  // namespace korvanda::datatools
