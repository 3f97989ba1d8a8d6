/*
 * Keeps the history and date window that the chance screens share, and formats their figures.
 * HistoryFor builds the history once and keeps it in ChanceData; ChooseWindow changes only the
 * window held there. ApplyWindow must run afterwards for the store's winning list to follow the
 * new choice, while WindowedTally takes the window directly.
 */
#include "reports/chance_data.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "data/drawings.h"
#include "machine/line_input.h"
#include "machine/textfile.h"
#include "reports/data_load.h"
#include "ui/colours.h"

namespace korvanda::reports {

// The load has to come before the winning list and the pretest text are read. The reference
// returned points into chance, so it lasts only as long as chance.history is neither reset nor
// destroyed.
const stats::History& HistoryFor(machine::Pc& pc, data::DrawingStore& store, ChanceData& chance) {
  if (!chance.history) {
    RunDataLoad(pc, store);
    std::string pretest = machine::ReadText(pc.files, "PreDrova.TXT");
    data::ToCapitals(pretest);
    chance.history = stats::HistoryOf(store.ReloadWinning().list, pretest);
  }
  return *chance.history;
}

void ApplyWindow(data::DrawingStore& store, const ChanceData& chance) {
  // Resolve needs a history, so until one exists the filter is cleared, just as for all drawings.
  if (chance.all() || !chance.history) {
    store.SetWinningWindow({}, {});
    return;
  }
  const stats::DayRange range = stats::Resolve(chance.window, *chance.history);
  // The range is captured by value, so the filter does not depend on this call's locals. It reads
  // the entry's first eight characters as the short date.
  store.SetWinningWindow(
      [range](std::string_view entry) {
        stats::Drawing d;
        d.day = stats::DayOfShortDate(entry.substr(0, 8));
        return range.Holds(d);
      },
      stats::WindowText(chance.window));
}

data::NumberTally WindowedTally(const stats::History& history, const stats::Window& window, int code) {
  data::NumberTally tally{};
  // The code is checked before it indexes the subset table; one out of range gives a tally of
  // zeros.
  if (code < 1 || code > data::kSubsetCodes) return tally;
  const stats::SubsetCounts c =
      stats::CountSubset(history, data::SubsetTable()[static_cast<std::size_t>(code)], stats::Resolve(window, history));
  // Counts are capped before narrowing to 16 bits: 40,000 would be stored as 32,767 instead of
  // wrapping to a negative count.
  for (std::size_t n = 1; n <= 39; ++n) tally[n] = static_cast<std::int16_t>(std::min<long>(c.counts[n], INT16_MAX));
  return tally;
}

std::string WindowRow(const stats::Window& window) { return "DATE WINDOW: " + stats::WindowText(window) + "."; }

std::string Fixed(double value, int decimals) {
  char out[64];
  std::snprintf(out, sizeof out, "%.*f", decimals, value);
  return out;
}

std::string OneIn(double chance) {
  if (chance <= 0) return "never";
  const double x = 1 / chance;
  // A chance of 0.25 gives "1 in 4". From 1e9 up the figure is printed without separators, so
  // lround's result always fits even a 32-bit long.
  if (x >= 1e9) return "1 in " + Fixed(x, 0);
  return "1 in " + Grouped(std::lround(x));
}

machine::Key PressAnyKey(ui::Screen& screen, int row) {
  screen.CenterText(row, "PRESS ANY KEY TO RETURN TO MAIN MENU");
  return screen.GetKey();
}

namespace {

std::string Trimmed(const std::string& s) {
  const std::size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// MM/DD/YY or MM/DD/YYYY; kNoDay for anything else.
int ReadDay(const std::string& text) {
  std::string t = Trimmed(text);
  // Drops the century digits: "01/31/2021" becomes "01/31/" + "21", the eight-character form that
  // DayOfShortDate is given.
  if (t.size() == 10 && t[2] == '/' && t[5] == '/') t = t.substr(0, 6) + t.substr(8);
  if (t.size() != 8) return stats::kNoDay;
  return stats::DayOfShortDate(t);
}

}  // namespace

void ChooseWindow(ui::Screen& screen, ChanceData& chance) {
  machine::Console& con = screen.pc.console;
  screen.ScreenHead();
  screen.CenterText(10, "THE WINDOW NOW: " + stats::WindowText(chance.window));
  con.Locate(12, 4);
  con.PrintLine(" 1 * ALL DRAWINGS.");
  con.Locate(13, 4);
  con.PrintLine(" 2 * THE LAST N DRAWINGS.");
  con.Locate(14, 4);
  con.PrintLine(" 3 * FROM ONE DATE TO ANOTHER.");
  con.Locate(16, 4);
  con.PrintLine("     PRESS Esc TO KEEP THE WINDOW AS IT IS");
  con.Locate(23, 30);
  con.Print("ENTER YOUR CHOICE ( 1 THRU 3 )");
  machine::Key key;
  do {
    key = screen.GetKey();
    if (key == machine::keys::Esc) return;
  } while (key.ch < '1' || key.ch > '3');
  const machine::HelpAction act = machine::HelpAction::Act;
  con.SetBand(18, 22);
  con.Cls();
  if (key.ch == '1') {
    chance.window = stats::Window{};
    return;
  }
  // A refused reply is said so and asked for again; an empty one keeps the window.
  for (;;) {
    if (key.ch == '2') {
      const std::string reply =
          Trimmed(machine::ReadLine(con, screen.pc.keyboard, "HOW MANY OF THE NEWEST DRAWINGS? ", act));
      if (reply.empty()) break;
      // Seven digits at most keep std::stol and the later cast to int in range. Anything else
      // becomes 0 and is refused like a typed 0.
      const bool digits = reply.size() <= 7 && reply.find_first_not_of("0123456789") == std::string::npos;
      const long n = digits ? std::stol(reply) : 0;
      if (n >= 1) {
        chance.window = stats::Window{stats::Window::Kind::Last, static_cast<int>(n)};
        break;
      }
      con.PrintLine("A WHOLE NUMBER FROM 1, PLEASE.");
      continue;
    }
    const std::string from = machine::ReadLine(con, screen.pc.keyboard, "FROM (MM/DD/YY)? ", act);
    if (Trimmed(from).empty()) break;
    const std::string to = machine::ReadLine(con, screen.pc.keyboard, "TO (MM/DD/YY)? ", act);
    const int a = ReadDay(from), b = ReadDay(to);
    // Equal dates are accepted and make a window of one day. A blank second date reads as kNoDay,
    // so both dates are asked for again.
    if (a != stats::kNoDay && b != stats::kNoDay && a <= b) {
      chance.window = stats::Window{stats::Window::Kind::Dates, 0, a, b};
      break;
    }
    con.PrintLine(a == stats::kNoDay || b == stats::kNoDay ? "TWO DATES SUCH AS 01/31/21, PLEASE."
                                                           : "THE FIRST DATE MUST NOT BE AFTER THE SECOND.");
  }
  con.ResetBand();
}

}  // namespace korvanda::reports
