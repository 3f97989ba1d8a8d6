#include "datatools/missing_days.h"

#include <algorithm>
#include <array>
#include <string>

namespace korvanda::datatools {

namespace {

// The same weekday this many weeks either side tells whether a day is a
// drawing day.
constexpr int kWeeksAround = 4;
// A day of the year counts as a holiday only when it could have been a
// drawing day in at least this many years.
constexpr int kYearsForHoliday = 3;

std::size_t DayOfYearKey(const Date& d) { return static_cast<std::size_t>(d.month * 32 + d.day); }

}  // namespace

std::vector<MissingRun> MissingDrawingDays(const std::vector<Date>& dates) {
  std::vector<MissingRun> runs;
  if (dates.size() < 2) return runs;
  int lo = DayNumber(dates[0]), hi = lo;
  for (const Date& d : dates) {
    lo = std::min(lo, DayNumber(d));
    hi = std::max(hi, DayNumber(d));
  }
  const std::size_t span = static_cast<std::size_t>(hi - lo + 1);
  std::vector<bool> drawn(span, false);
  for (const Date& d : dates) drawn[static_cast<std::size_t>(DayNumber(d) - lo)] = true;
  const auto is_drawn = [&](int day) { return drawn[static_cast<std::size_t>(day - lo)]; };

  // A drawing day: the same weekday was drawn in nearly every week around
  // it that the history covers (one missing week in four is a hole too), on
  // both sides.
  std::vector<bool> usual(span, false);
  for (int day = lo + 1; day < hi; ++day) {
    int weeks = 0, drawn_before = 0, drawn_after = 0;
    for (int k = 1; k <= kWeeksAround; ++k) {
      if (day - 7 * k >= lo) {
        ++weeks;
        drawn_before += is_drawn(day - 7 * k);
      }
      if (day + 7 * k <= hi) {
        ++weeks;
        drawn_after += is_drawn(day + 7 * k);
      }
    }
    usual[static_cast<std::size_t>(day - lo)] =
        drawn_before > 0 && drawn_after > 0 && weeks >= 3 && 4 * (drawn_before + drawn_after) >= 3 * weeks;
  }

  // Per day of the year: the years it was a drawing day, and those without one.
  std::array<int, 13 * 32> could{}, lacked{};
  for (int day = lo + 1; day < hi; ++day) {
    if (!usual[static_cast<std::size_t>(day - lo)]) continue;
    const std::size_t key = DayOfYearKey(FromDayNumber(day));
    ++could[key];
    if (!is_drawn(day)) ++lacked[key];
  }
  const auto holiday = [&](int day) {
    const std::size_t key = DayOfYearKey(FromDayNumber(day));
    return could[key] >= kYearsForHoliday && 2 * lacked[key] > could[key];
  };

  int last_drawn = lo;
  for (int day = lo + 1; day <= hi; ++day) {
    if (is_drawn(day)) {
      last_drawn = day;
      continue;
    }
    if (!usual[static_cast<std::size_t>(day - lo)] || holiday(day)) continue;
    if (!runs.empty() && DayNumber(runs.back().after) == last_drawn) {
      runs.back().last = FromDayNumber(day);
      ++runs.back().days;
      continue;
    }
    int next = day + 1;
    while (!is_drawn(next)) ++next;
    runs.push_back({FromDayNumber(day), FromDayNumber(day), 1, FromDayNumber(last_drawn), FromDayNumber(next)});
  }
  return runs;
}

std::string MissingRunText(const MissingRun& run) {
  const std::string around = " (between " + ShortDate(run.after) + " and " + ShortDate(run.before) + ")";
  if (run.days == 1) return "no drawing on " + ShortDate(run.first) + ", a drawing day" + around;
  return "no drawings on " + std::to_string(run.days) + " drawing days, " + ShortDate(run.first) + " to " +
         ShortDate(run.last) + around;
}

}  // namespace korvanda::datatools
