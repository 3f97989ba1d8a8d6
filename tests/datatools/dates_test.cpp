/*
 * Feeds date texts to the readers and dates to the writers, and compares each result with a fixed
 * value. Reading is driven by a table in which a row expects either a date, a refusal with a
 * reason, or a refusal without one. The second test pins the exact written forms, which other code
 * must be able to read back character for character.
 */
#include "datatools/dates.h"

#include <gtest/gtest.h>

namespace korvanda::datatools {
namespace {

using O = DateOrder;

struct DateCase {
  const char* text;
  DateOrder order;
  Date want;                // {} when it is refused
  // Left empty when the text is no date at all; the reading must then give no reason either.
  const char* reason = "";  // a part of the reason, for refusals
};

TEST(ReadDate, AcceptsThePublishedFormsAndRefusesTheRest) {
  // The order argument settles numeric dates that could be read two ways: 05/06/2023 is May 6 with
  // the month first and June 5 with the day first. Two-digit years from 69 to 99 belong to the
  // 1900s and those from 00 to 68 to the 2000s, so 01/01/69 is 1969 and 12/31/68 is 2068. A text
  // shaped like a date but impossible, or with the wrong weekday, gets a reason; a text such as
  // 7-21-29-36-39 gets none, so a caller can tell a bad date from something else.
  const DateCase cases[] = {
      {"2023-06-15", O::MonthDayYear, {2023, 6, 15}},
      {"2023-06-15", O::DayMonthYear, {2023, 6, 15}},  // a four-digit year first is never ambiguous
      {"06/15/2023", O::MonthDayYear, {2023, 6, 15}},
      {"6/15/23", O::MonthDayYear, {2023, 6, 15}},
      {"06/15/23", O::MonthDayYear, {2023, 6, 15}},
      {"02/04/92", O::MonthDayYear, {1992, 2, 4}},
      {"01/01/69", O::MonthDayYear, {1969, 1, 1}},
      {"12/31/68", O::MonthDayYear, {2068, 12, 31}},
      {"15.06.2023", O::DayMonthYear, {2023, 6, 15}},
      {"05/06/2023", O::MonthDayYear, {2023, 5, 6}},
      {"05/06/2023", O::DayMonthYear, {2023, 6, 5}},
      {"23/06/15", O::YearMonthDay, {2023, 6, 15}},
      {"June 15, 2023", O::MonthDayYear, {2023, 6, 15}},
      {"Jun 15 2023", O::MonthDayYear, {2023, 6, 15}},
      {"15 June 2023", O::MonthDayYear, {2023, 6, 15}},
      {"June 15th, 2023", O::MonthDayYear, {2023, 6, 15}},
      {"Thu, Jun 15, 2023", O::MonthDayYear, {2023, 6, 15}},
      {"THURSDAY, JUNE 15, 2023", O::MonthDayYear, {2023, 6, 15}},
      {"thursday, june 15, 2023", O::MonthDayYear, {2023, 6, 15}},
      {"Sept 1, 2020", O::MonthDayYear, {2020, 9, 1}},
      {"February 29, 2024", O::MonthDayYear, {2024, 2, 29}},
      // Refused, with a reason.
      {"13/45/2023", O::MonthDayYear, {}, "13/45/2023 is not a date"},
      {"15/06/2023", O::MonthDayYear, {}, "--date-order dmy"},
      {"02/30/2023", O::MonthDayYear, {}, "is not a date"},
      {"February 29, 2023", O::MonthDayYear, {}, "is not a date"},
      {"Fri, Jun 15, 2023", O::MonthDayYear, {}, "June 15, 2023 is a Thursday"},
      {"6/15/202", O::MonthDayYear, {}, "the year needs 2 or 4 digits"},
      {"2023-13-01", O::MonthDayYear, {}, "is not a date"},
      // Not dates at all.
      {"7-21-29-36-39", O::MonthDayYear, {}},
      {"", O::MonthDayYear, {}},
      {"DRAWING MACHINE 1", O::MonthDayYear, {}},
      {"June 2023", O::MonthDayYear, {}},
      {"2023/06", O::MonthDayYear, {}},
      {"06-15/2023", O::MonthDayYear, {}},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.text);
    const DateReading r = ReadDate(c.text, c.order);
    // A year of 0 marks the rows that expect a refusal.
    if (c.want.year != 0) {
      // ASSERT, because the next line dereferences the date. A failure here ends the whole test,
      // so later rows are not tried.
      ASSERT_TRUE(r.date.has_value()) << r.reason;
      EXPECT_EQ(*r.date, c.want);
    } else {
      EXPECT_FALSE(r.date.has_value());
      // An empty reason is compared exactly. Searching for "" would succeed in any text and prove
      // nothing.
      if (*c.reason == '\0') {
        EXPECT_EQ(r.reason, "");
      } else {
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
      }
    }
  }
}

TEST(DateForms, WrittenAsEachFileKeepsThem) {
  const Date d{2023, 6, 15};
  EXPECT_EQ(ShortDate(d), "06/15/23");
  EXPECT_EQ(IsoDate(d), "2023-06-15");
  EXPECT_EQ(PretestDateLine(d), "THURSDAY, JUNE 15, 2023");
  // The day is written without a leading zero, unlike in the short form.
  EXPECT_EQ(PretestDateLine({1992, 2, 4}), "TUESDAY, FEBRUARY 4, 1992");
  EXPECT_TRUE(IsPretestDateLine("TUESDAY, FEBRUARY 4, 1992", {1992, 2, 4}));
  // Each text differs from the accepted line in one respect: a padded day, the wrong weekday, a
  // blank at the end, small letters, no year.
  for (const char* other : {"TUESDAY, FEBRUARY 04, 1992", "MONDAY, FEBRUARY 4, 1992", "TUESDAY, FEBRUARY 4, 1992 ",
                            "Tuesday, February 4, 1992", "TUESDAY, FEBRUARY 4"}) {
    EXPECT_FALSE(IsPretestDateLine(other, {1992, 2, 4})) << other;
  }
  // The date is taken from the start of the line, and the numbers after it do no harm.
  EXPECT_EQ(ReadShortDate("02/04/92  5-8-10-30-38"), (Date{1992, 2, 4}));
  EXPECT_FALSE(ReadShortDate("13/45/23").has_value());
  // The blank brings this text to eight characters, the length of MM/DD/YY, so length alone must
  // not be enough.
  EXPECT_FALSE(ReadShortDate("6/15/23 ").has_value());
}

}  // namespace
}  // namespace korvanda::datatools
