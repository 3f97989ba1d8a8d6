/*
 * Reads typed dates into Date values and writes them back in the fixed forms the data files use.
 * ReadDate trims the text and sends it to a number reader or a word reader, depending on whether
 * it holds a letter. Both finish in Checked, so a date comes out only after IsRealDate accepts it.
 * A failed reading has two forms: an empty reason for text that doesn't look like a date, and a
 * filled one for text that does but can't stand. The name tables serve reading and writing alike,
 * and nothing is kept between calls.
 */
#include "datatools/dates.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <span>

#include "data/calendar.h"
#include "data/text_pieces.h"

namespace korvanda::datatools {

namespace {

// Kept in lower case because NameIndex compares them with lowered words and IsPretestDateLine
// shifts each letter to its capital. The index is the month less one.
constexpr std::array<std::string_view, 12> kMonths = {"january",   "february", "march",    "april",
                                                      "may",       "june",     "july",     "august",
                                                      "september", "october",  "november", "december"};
// In the order Weekday counts, Sunday at 0, so its result indexes this table directly.
constexpr std::array<std::string_view, 7> kWeekdays = {"sunday",   "monday", "tuesday", "wednesday",
                                                       "thursday", "friday", "saturday"};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Capitalised(std::string_view s) {
  std::string out(s);
  if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

// False for empty text, so a missing field never passes for a number and reaches Value.
bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Of a run of digits already checked.
int Value(std::string_view digits) { return data::NumberOf(digits).value_or(0); }

// A full name, or its first three letters (four for "sept", "tues", "thur",
// "thurs"); -1 when it is neither.
template <std::size_t N>
int NameIndex(const std::array<std::string_view, N>& names, std::string_view word) {
  // Three letters is the least that tells the names apart: "ma" would fit both march and may,
  // while "mar" fits one only. The first hit is therefore the only possible one.
  for (std::size_t i = 0; i < N; ++i) {
    const std::string_view name = names[i];
    if (word == name || (word.size() >= 3 && word.size() <= 5 && name.substr(0, word.size()) == word)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Cuts long input at 40 characters, so a message about a bad cell stays short.
std::string Quoted(std::string_view text) {
  constexpr std::size_t kMost = 40;
  return text.size() <= kMost ? std::string(text) : std::string(text.substr(0, kMost)) + "...";
}

DateReading Checked(std::string_view text, int y, int m, int d) {
  if (IsRealDate(y, m, d)) return {Date{y, m, d}, {}};
  return {std::nullopt, Quoted(text) + " is not a date"};
}

// Splits the text into three fields first, then decides which field is the year, and only then
// which of the other two is the month. Text of another shape gives an empty reading without a
// reason.
DateReading ReadNumericDate(std::string_view text, DateOrder order) {
  std::array<std::string_view, 3> f;
  char sep = 0;
  std::size_t start = 0;
  int n = 0;
  // Runs one step past the end so the last field, which has no separator after it, is closed too:
  // 6/15/23 gives "6", "15" and "23".
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] >= '0' && text[i] <= '9') continue;
    if (i < text.size()) {
      const char c = text[i];
      if (c != '/' && c != '-' && c != '.') return {};
      if (sep != 0 && c != sep) return {};
      sep = c;
    }
    // Has to come before the store below, since a fourth field would write past the array.
    if (n == 3) return {};
    f[static_cast<std::size_t>(n++)] = text.substr(start, i - start);
    start = i + 1;
  }
  if (n != 3) return {};
  for (const auto& part : f) {
    // Four digits at most also keeps the values handed to Value small.
    if (part.empty() || part.size() > 4) return {};
  }
  int y = 0, m = 0, d = 0;
  std::string_view year;
  // Four digits in front can only be a year, so 2023-06-15 reads the same whatever order was asked
  // for.
  if (f[0].size() == 4) {
    year = f[0];
    m = Value(f[1]);
    d = Value(f[2]);
    if (f[1].size() > 2 || f[2].size() > 2) return {std::nullopt, Quoted(text) + " is not a date"};
  } else {
    // A last field longer than two digits can't be a day, so under YearMonthDay 06/15/2023 is
    // still read with its year last, month first.
    const bool year_first = order == DateOrder::YearMonthDay && f[2].size() <= 2;
    year = year_first ? f[0] : f[2];
    const std::string_view a = year_first ? f[1] : f[0];
    const std::string_view b = year_first ? f[2] : f[1];
    if (a.size() > 2 || b.size() > 2) return {std::nullopt, Quoted(text) + " is not a date"};
    const bool day_first = !year_first && order == DateOrder::DayMonthYear;
    m = Value(day_first ? b : a);
    d = Value(day_first ? a : b);
    // Adds a hint when only the swapped reading works. Month first, 13/01/2024 gives m = 13 and d
    // = 1; with the two exchanged it is 13 January, so the message names the option. A year of one
    // or three digits is left to the message further down.
    if (!year_first && !day_first && m > 12 && d <= 12 && year.size() != 3 && year.size() != 1 &&
        IsRealDate(year.size() == 2 ? FullYear(Value(year)) : Value(year), d, m)) {
      return {std::nullopt, Quoted(text) + " is not a date read month first (--date-order dmy reads it day first)"};
    }
  }
  if (year.size() == 2) {
    y = FullYear(Value(year));
  } else if (year.size() == 4) {
    y = Value(year);
  } else {
    return {std::nullopt, Quoted(text) + " is not a date (the year needs 2 or 4 digits)"};
  }
  return Checked(text, y, m, d);
}

// Splits on spaces, tabs, commas and dots, takes off a leading weekday, then expects month, day
// and year, or day, month and year. The month's name settles the order, so no DateOrder is needed.
DateReading ReadWordDate(std::string_view text) {
  // At most five words, each short enough to need no heap.
  std::array<std::string, 5> words_held;
  std::size_t count = 0;
  std::string word;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    // A blank stands in for the position past the end, which closes the last word.
    const char c = i < text.size() ? static_cast<char>(std::tolower(static_cast<unsigned char>(text[i]))) : ' ';
    if (c == ' ' || c == ',' || c == '.' || c == '\t') {
      if (!word.empty()) {
        // The longest month or weekday name has nine letters, so a word over twelve can't belong
        // to a date.
        if (count == words_held.size() || word.size() > 12) return {};
        words_held[count++] = word;
      }
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  const std::span<const std::string> words(words_held.data(), count);
  std::size_t at = 0;
  int weekday = -1;
  if (!words.empty() && !AllDigits(words[0]) && NameIndex(kMonths, words[0]) < 0) {
    weekday = NameIndex(kWeekdays, words[0]);
    if (weekday < 0) return {};
    at = 1;
  }
  // An exact count, so text with further words after the year isn't taken as a date.
  if (words.size() != at + 3) return {};
  // The day may carry its ending: 15th, 1st.
  const auto day_of = [](std::string w) {
    if (w.size() > 2) {
      const std::string end = w.substr(w.size() - 2);
      if (end == "st" || end == "nd" || end == "rd" || end == "th") w.resize(w.size() - 2);
    }
    return (AllDigits(w) && w.size() <= 2) ? Value(w) : -1;
  };
  int month = NameIndex(kMonths, words[at]);
  int day = -1;
  if (month >= 0) {
    day = day_of(words[at + 1]);
  } else {
    day = day_of(words[at]);
    month = NameIndex(kMonths, words[at + 1]);
  }
  const std::string& year = words[at + 2];
  // The year must be written in full here; "June 15 23" is treated as no date at all rather than
  // completed by FullYear.
  if (month < 0 || day < 0 || !AllDigits(year) || year.size() != 4) return {};
  DateReading r = Checked(text, Value(year), month + 1, day);
  // A weekday that contradicts the date refuses the whole reading: "Friday, June 15, 2023" is
  // answered with "June 15, 2023 is a Thursday".
  if (r.date && weekday >= 0 && Weekday(*r.date) != weekday) {
    const Date& d = *r.date;
    return {std::nullopt, Quoted(text) + ": " + Capitalised(kMonths[static_cast<std::size_t>(d.month - 1)]) + " " +
                              std::to_string(d.day) + ", " + std::to_string(d.year) + " is a " +
                              Capitalised(kWeekdays[static_cast<std::size_t>(Weekday(d))])};
  }
  return r;
}

}  // namespace

// The month is checked before it indexes the table. Century years are leap only when 400 divides
// them: 29 February exists in 2000 but not in 1900. There is no upper limit on the year.
bool IsRealDate(int year, int month, int day) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1 || month < 1 || month > 12 || day < 1) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[static_cast<std::size_t>(month - 1)] + (month == 2 && leap ? 1 : 0);
}

int Weekday(const Date& date) {
  // Sakamoto's method.
  static constexpr std::array<int, 12> kOffset = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  int y = date.year;
  // January and February count with the year before, which puts the leap day at the end of the
  // counted year. For June 15, 2023: 2023 + 505 - 20 + 5 + 3 + 15 = 2531, and the remainder by 7
  // is 4, Thursday. The month must be 1 to 12.
  if (date.month < 3) --y;
  return (y + y / 4 - y / 100 + y / 400 + kOffset[static_cast<std::size_t>(date.month - 1)] + date.day) % 7;
}

int DayNumber(const Date& date) { return data::DayNumber(date.year, date.month, date.day); }

Date FromDayNumber(int days) {
  const data::CivilDate c = data::CivilOf(days);
  return Date{c.year, c.month, c.day};
}

int FullYear(int two_digit_year) { return two_digit_year >= 69 ? 1900 + two_digit_year : 2000 + two_digit_year; }

DateReading ReadDate(std::string_view text, DateOrder order) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty()) return {};
  bool letters = false;
  // One letter anywhere is enough to choose the word reader.
  for (char c : text) letters = letters || std::isalpha(static_cast<unsigned char>(c));
  return letters ? ReadWordDate(text) : ReadNumericDate(text, order);
}

// Tries the same three fields both ways round instead of choosing an order. A flag not reached
// before an early return stays false.
DateForm FormOfDate(std::string_view text) {
  DateForm form;
  std::array<std::string_view, 3> f;
  char sep = 0;
  std::size_t start = 0;
  std::size_t n = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] >= '0' && text[i] <= '9') continue;
    if (i < text.size()) {
      const char c = text[i];
      if ((c != '/' && c != '-' && c != '.') || (sep != 0 && c != sep)) return form;
      sep = c;
    }
    if (n == 3) return form;
    f[n++] = text.substr(start, i - start);
    start = i + 1;
  }
  if (n != 3 || f[0].empty() || f[1].empty() || f[2].empty()) return form;
  // Set before the widths are looked at, so 2023-06-15 counts as numeric although neither short
  // order applies to it.
  form.numeric = true;
  form.dotted = sep == '.';
  // A four-digit year first is read one way only.
  if (f[0].size() > 2 || f[1].size() > 2 || (f[2].size() != 2 && f[2].size() != 4)) return form;
  const int year = f[2].size() == 2 ? FullYear(Value(f[2])) : Value(f[2]);
  const int a = Value(f[0]), b = Value(f[1]);
  form.month_first = IsRealDate(year, a, b);
  form.day_first = IsRealDate(year, b, a);
  // Equal fields don't depend on the order: 05/05/2024 is 5 May either way.
  form.depends = form.month_first && form.day_first && a != b;
  return form;
}

std::string OrderName(DateOrder order) {
  switch (order) {
    case DateOrder::DayMonthYear: return "day first";
    case DateOrder::YearMonthDay: return "year first";
    case DateOrder::MonthDayYear: break;
  }
  return "month first";
}

std::string LongDate(const Date& date) {
  return std::to_string(date.day) + " " + Capitalised(kMonths[static_cast<std::size_t>(date.month - 1)]) + " " +
         std::to_string(date.year);
}

std::string ShortDate(const Date& date) {
  const auto two = [](int v) {
    return std::string{static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)};
  };
  // Keeps only the last two digits of the year, so FullYear restores it only for dates that pass
  // FitsTwoDigitYear.
  return two(date.month) + "/" + two(date.day) + "/" + two(date.year % 100);
}

std::string IsoDate(const Date& date) {
  char buf[16];
  // The remainders bound the width of each field, so the result fits buf.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", date.year % 10000, date.month % 100, date.day % 100);
  return buf;
}

std::string PretestDateLine(const Date& date) {
  std::string line = Lower(kWeekdays[static_cast<std::size_t>(Weekday(date))]) + ", " +
                     std::string(kMonths[static_cast<std::size_t>(date.month - 1)]) + " " + std::to_string(date.day) +
                     ", " + std::to_string(date.year);
  for (char& c : line) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return line;
}

bool IsPretestDateLine(std::string_view line, const Date& date) {
  // Must come first: the month and weekday index the name tables below.
  if (!IsRealDate(date.year, date.month, date.day) || date.year > 9999) return false;
  // This and text below cut what they match off the front of line, so the chain in the return has
  // to run in the written order, and line.empty() then refuses anything left over.
  const auto take = [&line](std::string_view lower_word) {
    if (line.size() < lower_word.size()) return false;
    for (std::size_t i = 0; i < lower_word.size(); ++i) {
      if (line[i] != static_cast<char>(lower_word[i] - 'a' + 'A')) return false;
    }
    line.remove_prefix(lower_word.size());
    return true;
  };
  const auto text = [&line](std::string_view t) {
    if (line.substr(0, t.size()) != t) return false;
    line.remove_prefix(t.size());
    return true;
  };
  return take(kWeekdays[static_cast<std::size_t>(Weekday(date))]) && text(", ") &&
         take(kMonths[static_cast<std::size_t>(date.month - 1)]) && text(" ") && text(std::to_string(date.day)) &&
         text(", ") && text(std::to_string(date.year)) && line.empty();
}

std::optional<Date> ReadShortDate(std::string_view text) {
  // Longer text is accepted and the rest ignored, so a whole winning-numbers line can be passed.
  if (text.size() < 8 || text[2] != '/' || text[5] != '/') return std::nullopt;
  const std::string_view m = text.substr(0, 2), d = text.substr(3, 2), y = text.substr(6, 2);
  if (!AllDigits(m) || !AllDigits(d) || !AllDigits(y)) return std::nullopt;
  const Date date{FullYear(Value(y)), Value(m), Value(d)};
  if (!IsRealDate(date.year, date.month, date.day)) return std::nullopt;
  return date;
}

}  // namespace korvanda::datatools
