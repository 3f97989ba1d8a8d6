// The drawings the figures are made from, and the date window over them.
//
// the winning list (WINUMS.DTA's lines) + PreDrova.TXT in capitals
//   --HistoryOf--> History: the winning drawings newest first, and every
//   drawing the pre-test file gives a machine and ball set, in its order
// a Window + the History --Resolve--> DayRange, which each figure filters by
#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvanda::stats {

// Days since 1970-01-01 of a calendar date; kNoDay for a date text that is none.
inline constexpr int kNoDay = INT_MIN;
int DayNumber(int year, int month, int day);
// "MM/DD/YY" (years 69-99 are 1969-1999, 00-68 2000-2068), else kNoDay.
int DayOfShortDate(std::string_view date);
// "MM/DD/YY" of a day number.
std::string ShortDateOf(int day);

struct Drawing {
  int day = kNoDay;
  std::uint8_t machine = 0;  // 1-3; 0 for a drawing of the winning list itself
  std::uint8_t set = 0;      // 1-9 (A-I); 0 likewise
  std::uint8_t kind = 0;     // 0 winning, 1-5 the first to fifth pre-test
  // In a run of kSortedRun or more drawings written in ascending order, one
  // after another in its file: its first ball is then the smallest.
  bool sorted = false;
  std::array<std::uint8_t, 5> numbers{};  // as written, five different numbers 1-39
};

inline constexpr int kSortedRun = 20;

struct History {
  std::vector<Drawing> winning;  // every winning drawing, newest first
  std::vector<Drawing> days;     // the pre-test file's days: each winning drawing and pre-test, in file order
  int left_out = 0;              // lines that are no drawing of five different numbers 1-39
};

// winning_lines: "MM/DD/YY n n n n n" (the winning list); pretest_text in
// capitals. Raises what the count table's load raises.
History HistoryOf(const std::vector<std::string>& winning_lines, std::string_view pretest_text);
// Marks the drawings that lie in ascending runs of kSortedRun or more.
void MarkSorted(std::vector<Drawing>& drawings);

// Which drawings count: all, the newest `last`, or those dated from-to.
struct Window {
  enum class Kind { All, Last, Dates };
  Kind kind = Kind::All;
  int last = 0;
  int from = kNoDay, to = kNoDay;  // day numbers, inclusive
  bool operator==(const Window&) const = default;
};

// "ALL DRAWINGS", "LAST 100 DRAWINGS", "01/01/20 TO 06/15/23".
std::string WindowText(const Window& w);

// The window as a range of days. The newest `last` are those from the day of
// the last-th newest winning drawing on.
struct DayRange {
  bool all = true;
  int from = 0, to = 0;
  bool Holds(const Drawing& d) const { return all || (d.day != kNoDay && d.day >= from && d.day <= to); }
};
DayRange Resolve(const Window& w, const History& h);

// The winning drawings in the window, newest first.
std::vector<Drawing> WinningIn(const History& h, const DayRange& range);

}  // namespace korvanda::stats
