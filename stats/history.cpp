/*
 * Parses the winning lines and the pre-test text into drawings, and turns a window into a range of
 * days to filter them by. HistoryOf reads the winning list first, because a winning drawing in the
 * pre-test file takes its sorted mark from the winning line of the same day. Both lists go through
 * MarkSorted, which needs them in file order, since it judges runs of neighbours. Text that gives
 * no five different numbers is counted in left_out and otherwise dropped.
 */
#include "stats/history.h"

#include <algorithm>
#include <unordered_map>

#include "data/calendar.h"
#include "data/drawing_list.h"
#include "data/pretest_scan.h"
#include "data/winning_dates.h"

namespace korvanda::stats {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Five different numbers 1-39, or nothing.
bool TakeNumbers(const data::FirstFive& f, Drawing& d) {
  // On false, d may already hold some of the numbers, so callers must discard it.
  if (f.count != 5) return false;
  std::uint64_t seen = 0;
  for (std::size_t k = 0; k < 5; ++k) {
    const std::uint64_t bit = std::uint64_t{1} << f.numbers[k];
    if ((seen & bit) != 0) return false;
    seen |= bit;
    d.numbers[k] = f.numbers[k];
  }
  return true;
}

bool Ascending(const Drawing& d) {
  for (std::size_t k = 1; k < 5; ++k) {
    if (d.numbers[k - 1] >= d.numbers[k]) return false;
  }
  return true;
}

}  // namespace

int DayNumber(int year, int month, int day) { return data::DayNumber(year, month, day); }

int DayOfShortDate(std::string_view t) {
  // Only the first eight characters are read, so a whole winning line can be passed, as HistoryOf
  // does.
  if (t.size() < 8 || t[2] != '/' || t[5] != '/') return kNoDay;
  for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u}) {
    if (!IsDigit(t[i])) return kNoDay;
  }
  const int month = (t[0] - '0') * 10 + (t[1] - '0');
  const int day = (t[3] - '0') * 10 + (t[4] - '0');
  const int yy = (t[6] - '0') * 10 + (t[7] - '0');
  if (month < 1 || month > 12 || day < 1 || day > 31) return kNoDay;
  const int year = yy >= 69 ? 1900 + yy : 2000 + yy;
  const int n = DayNumber(year, month, day);
  // 02/30 and the like come back as another month's day.
  if (ShortDateOf(n) != t.substr(0, 8)) return kNoDay;
  return n;
}

std::string ShortDateOf(int n) {
  const data::CivilDate c = data::CivilOf(n);
  // The second remainder keeps the two digits from going negative for a year below 0.
  const int yy = ((c.year % 100) + 100) % 100;
  const auto two = [](int v) { return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)}; };
  return two(c.month) + "/" + two(c.day) + "/" + two(yy);
}

void MarkSorted(std::vector<Drawing>& drawings) {
  std::size_t run = 0;
  // Runs one step past the end, so that a run reaching the last drawing is closed and marked too.
  for (std::size_t i = 0; i <= drawings.size(); ++i) {
    if (i < drawings.size() && Ascending(drawings[i])) {
      ++run;
      continue;
    }
    const bool sorted = run >= static_cast<std::size_t>(kSortedRun);
    // The run ends just before i: with i = 25 and run = 20, drawings 5-24 are marked. Drawing i
    // itself keeps the mark it had.
    for (std::size_t j = i - run; j < i; ++j) drawings[j].sorted = sorted;
    run = 0;
  }
}

History HistoryOf(const std::vector<std::string>& winning_lines, std::string_view pretest_text) {
  History h;
  h.winning.reserve(winning_lines.size());
  std::string winums;
  for (const std::string& line : winning_lines) {
    if (line.empty()) continue;
    // The list is rebuilt as one text for WinningItemsOf. It takes in every non-empty line, even
    // one that is then left out of h.winning.
    winums += line;
    winums += "\r\n";
    Drawing d;
    d.day = DayOfShortDate(line);
    // The numbers start after the eight characters of the date and one separator; a shorter line
    // gives an empty view and so fails TakeNumbers.
    const data::FirstFive f =
        data::BlankSeparatedFirstFive(line.size() > 9 ? std::string_view(line).substr(9) : std::string_view{});
    if (!TakeNumbers(f, d)) {
      ++h.left_out;
      continue;
    }
    h.winning.push_back(d);
  }
  MarkSorted(h.winning);
  // Sortedness of a ball-set day's winning drawing is that of its line in
  // the winning list.
  std::unordered_map<int, bool> sorted_of_day;
  // emplace keeps the first entry, so if two lines share a day, the one nearer the top of the list
  // decides.
  for (const Drawing& d : h.winning) sorted_of_day.emplace(d.day, d.sorted);
  std::vector<Drawing> pretests;
  std::vector<std::size_t> pretest_at;
  data::ListPretestDrawings(pretest_text, data::WinningItemsOf(winums), [&](const data::ListedDrawing& l) {
    Drawing d;
    d.day = DayOfShortDate(l.date);
    d.machine = static_cast<std::uint8_t>(l.machine);
    d.set = static_cast<std::uint8_t>(l.set);
    d.kind = static_cast<std::uint8_t>(l.kind);
    if (!TakeNumbers(l.numbers, d)) {
      ++h.left_out;
      return;
    }
    if (d.kind == 0) {
      const auto found = sorted_of_day.find(d.day);
      d.sorted = found != sorted_of_day.end() && found->second;
    } else {
      pretests.push_back(d);
      // The index is noted before the push, so it is the place d is about to take. Pre-tests are
      // judged as a sequence of their own, without the winning drawings between them, and their
      // marks are copied back through these indices.
      pretest_at.push_back(h.days.size());
    }
    h.days.push_back(d);
  });
  MarkSorted(pretests);
  for (std::size_t i = 0; i < pretests.size(); ++i) h.days[pretest_at[i]].sorted = pretests[i].sorted;
  return h;
}

std::string WindowText(const Window& w) {
  switch (w.kind) {
    case Window::Kind::All: return "ALL DRAWINGS";
    case Window::Kind::Last: return "LAST " + std::to_string(w.last) + " DRAWINGS";
    case Window::Kind::Dates: return ShortDateOf(w.from) + " TO " + ShortDateOf(w.to);
  }
  return {};
}

DayRange Resolve(const Window& w, const History& h) {
  DayRange r;
  if (w.kind == Window::Kind::All) return r;
  r.all = false;
  if (w.kind == Window::Kind::Dates) {
    r.from = w.from;
    r.to = w.to;
    return r;
  }
  // The newest `last` winning drawings that carry a date.
  int newest = INT_MIN, counted = 0, oldest = INT_MAX;
  for (const Drawing& d : h.winning) {
    if (counted == w.last) break;
    // An undated drawing does not use up one of the `last` places.
    if (d.day == kNoDay) continue;
    // Taking the extremes means the list need not be in strict date order. The result is a range
    // of days, so another drawing on the oldest day is held as well, even if it was not counted.
    newest = std::max(newest, d.day);
    oldest = std::min(oldest, d.day);
    ++counted;
  }
  if (counted == 0) {
    r.from = 1;
    r.to = 0;  // holds nothing
  } else {
    r.from = oldest;
    r.to = newest;
  }
  return r;
}

std::vector<Drawing> WinningIn(const History& h, const DayRange& range) {
  // The full window keeps undated drawings too; under a range, Holds turns them away.
  if (range.all) return h.winning;
  std::vector<Drawing> out;
  for (const Drawing& d : h.winning) {
    if (range.Holds(d)) out.push_back(d);
  }
  return out;
}

}  // namespace korvanda::stats
