/*
 * Builds six years of made-up drawing dates, takes some days out, and checks which gaps
 * MissingDrawingDays reports. Each case's predicate goes to Days, which lists the dates oldest
 * first; that list goes to MissingDrawingDays, and MissingRunText turns each run found into the
 * sentence compared. No call passes the weekdays of the drawings, so they have to come out of the
 * dates alone.
 */
#include "datatools/missing_days.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace korvanda::datatools {
namespace {

// The days from first to last on which drawn says a drawing was held.
std::vector<Date> Days(Date first, Date last, const std::function<bool(const Date&)>& drawn) {
  std::vector<Date> out;
  for (int d = DayNumber(first); d <= DayNumber(last); ++d) {
    const Date date = FromDayNumber(d);
    if (drawn(date)) out.push_back(date);
  }
  return out;
}

bool Is(const Date& d, int y, int m, int day) { return d == Date{y, m, day}; }

struct HistoryCase {
  const char* name;
  std::function<bool(const Date&)> drawn;
  std::vector<std::string> runs;
};

TEST(MissingDrawingDays, LearnsTheDrawingDaysFromTheHistoryAndLeavesHolidaysOut) {
  const Date first{2000, 1, 1}, last{2005, 12, 31};
  // Weekday 2 is Tuesday and 5 is Friday, so with Tuesday 06/11/02 gone the neighbours are the
  // Fridays 06/07/02 and 06/14/02. Two cases capture this lambda by reference, so it has to
  // outlive them.
  const auto twice_weekly = [](const Date& d) { return Weekday(d) == 2 || Weekday(d) == 5; };
  const HistoryCase cases[] = {
      {"daily, complete", [](const Date&) { return true; }, {}},
      {"daily, Christmas never drawn", [](const Date& d) { return !(d.month == 12 && d.day == 25); }, {}},
      {"daily, one day and a run of three missing",
       [](const Date& d) {
         return !Is(d, 2003, 3, 4) && !(d.year == 2004 && d.month == 7 && d.day >= 10 && d.day <= 12);
       },
       {"no drawings on 3 drawing days, 07/10/04 to 07/12/04 (between 07/09/04 and 07/13/04)",
        "no drawing on 03/04/03, a drawing day (between 03/03/03 and 03/05/03)"}},
      {"twice a week, one Tuesday missing",
       [&](const Date& d) { return twice_weekly(d) && !Is(d, 2002, 6, 11); },
       {"no drawing on 06/11/02, a drawing day (between 06/07/02 and 06/14/02)"}},
      {"twice a week, then daily from 2003", [&](const Date& d) { return d.year >= 2003 || twice_weekly(d); }, {}},
      {"the same weekday missing twice in a month",
       [](const Date& d) { return !Is(d, 2001, 8, 13) && !Is(d, 2001, 8, 27); },
       {"no drawing on 08/27/01, a drawing day (between 08/26/01 and 08/28/01)",
        "no drawing on 08/13/01, a drawing day (between 08/12/01 and 08/14/01)"}},
  };
  for (const HistoryCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> runs;
    // Runs come back oldest first; putting each in front turns the list newest first, so July 2004
    // stands before March 2003 as the cases expect.
    for (const MissingRun& r : MissingDrawingDays(Days(first, last, c.drawn)))
      runs.insert(runs.begin(), MissingRunText(r));
    EXPECT_EQ(runs, c.runs);
  }
}

TEST(MissingDrawingDays, AShortHistoryHasNoneToLearnFrom) {
  EXPECT_TRUE(MissingDrawingDays({}).empty());
  // 2 January lies between the two dates, but two drawings are too few to make it a drawing day.
  EXPECT_TRUE(MissingDrawingDays({{2020, 1, 1}, {2020, 1, 3}}).empty());
}

}  // namespace
}  // namespace korvanda::datatools
