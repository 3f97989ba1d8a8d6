// Calendar dates as the results tables write them, read strictly: a row
// whose date cannot be read for sure is refused, never guessed.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace korvanda::datatools {

struct Date {
  int year = 0;
  int month = 0;
  int day = 0;
  auto operator<=>(const Date&) const = default;
};

// How all-number dates with the year last (or all fields short) are read:
// month first, as the game's own files do, unless the user says otherwise.
enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

bool IsRealDate(int year, int month, int day);
// 0 Sunday ... 6 Saturday.
int Weekday(const Date& date);

// Days since 1970-01-01, and back: for counting days between drawings.
int DayNumber(const Date& date);
Date FromDayNumber(int days);

// Two-digit years as the winning-numbers file keeps them: 69-99 are 1969-1999,
// 00-68 are 2000-2068.
int FullYear(int two_digit_year);
inline bool FitsTwoDigitYear(const Date& date) { return date.year >= 1969 && date.year <= 2068; }

struct DateReading {
  std::optional<Date> date;
  // Why it is not a date, when it looked like one ("13/45/2023 is not a
  // date"); empty when it does not look like a date at all.
  std::string reason;
};

// 2023-06-15, 06/15/2023, 6/15/23, 15.06.2023, June 15, 2023, Jun 15 2023,
// 15 June 2023, Thu, Jun 15, 2023, THURSDAY, JUNE 15, 2023 (any case; a
// weekday given must be the date's).
DateReading ReadDate(std::string_view text, DateOrder order);

// The readings an all-number date allows, for deciding a column's order
// from all its rows: 08.01.2024 fits both, 13/01/2024 day first only.
struct DateForm {
  bool numeric = false;      // three numbers between one kind of separator
  bool depends = false;      // the order changes the date it gives
  bool month_first = false;  // month, day, year is a real date
  bool day_first = false;    // day, month, year is a real date
  bool dotted = false;       // 15.06.2023
};
DateForm FormOfDate(std::string_view text);

// "day first", "month first", "year first".
std::string OrderName(DateOrder order);
// "8 January 2024".
std::string LongDate(const Date& date);

// "06/15/23", "2023-06-15", "THURSDAY, JUNE 15, 2023".
std::string ShortDate(const Date& date);
std::string IsoDate(const Date& date);
std::string PretestDateLine(const Date& date);
// Whether line is exactly PretestDateLine(date), without building it.
bool IsPretestDateLine(std::string_view line, const Date& date);

// The date of a winning-numbers line's first 8 characters (MM/DD/YY), if
// it is one.
std::optional<Date> ReadShortDate(std::string_view text);

}  // namespace korvanda::datatools
