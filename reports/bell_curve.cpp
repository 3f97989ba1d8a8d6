// One cycle of the graph: the pick, the header line, range and step from the
// ranking, then each number from 39 down to 1 placed at its count's column
// (sliding the offset when a column falls off the axis) on top of its stack,
// then the axis labels and the between-cycles prompt.
#include "reports/bell_curve.h"

#include <algorithm>
#include <array>

#include "reports/number_entry.h"

namespace korvanda::reports {

namespace {

// Up to five number texts: blanks skip, any other character starts a number
// and a following digit joins it. A sixth number has no slot and is dropped.
std::array<std::string, 5> SplitNumbers(std::string_view text) {
  std::array<std::string, 5> slots{};
  std::size_t used = 0;
  for (std::size_t i = 0; i < text.size() && used < slots.size(); ++i) {
    if (text[i] == ' ') continue;
    std::string number(1, text[i]);
    if (i + 1 < text.size() && IsDigit(text[i + 1])) number.push_back(text[++i]);
    slots[used++] = number;
  }
  return slots;
}

constexpr int kFg = 14;  // yellow on brown
constexpr int kBg = 6;
constexpr int kPickBg = 3;  // the pick's numbers: yellow on cyan
constexpr int kLabelBg = 1;
constexpr int kTopRow = 8;           // a stack reaching above wraps
constexpr int kBaseRow = 22;
constexpr int kLastFieldColumn = 79;  // a 2-character field still fits here

bool BlankAround(const platform::Console& con, int row, int col) {
  for (int c = col - 1; c <= col + 2; ++c) {
    if (con.ReadChar(row, c) != ' ') return false;
  }
  return true;
}

}  // namespace

int CountMatches(std::string_view pick, std::string_view drawing) {
  const std::array<std::string, 5> picked = SplitNumbers(data::NormaliseNumbers(pick));
  const std::array<std::string, 5> drawn = SplitNumbers(data::NormaliseNumbers(drawing));
  int count = 0;
  for (const std::string& p : picked) {
    if (p.empty()) continue;  // no number, nothing shared
    if (std::find(drawn.begin(), drawn.end(), p) != drawn.end()) ++count;
  }
  return count;
}

std::string WinningDateMessage(std::string_view pick, const data::WinningData& winning) {
  const long last = std::min<long>(winning.count, static_cast<long>(winning.list.size()));
  for (long k = 0; k < last; ++k) {
    const std::string_view entry = Entry(winning, k);
    if (CountMatches(pick, EntryNumbers(entry)) == 5) {
      return " won Velor Drova on " + std::string(EntryDate(entry));
    }
  }
  return " My test number.";
}

bool PickHasNumber(std::string_view pick, int n) {
  for (std::size_t i = 0; i < pick.size(); ++i) {
    const char c = pick[i];
    if (c == ',' || c == ' ' || c == '-') continue;
    std::string number(1, c);
    if (i + 1 < pick.size() && IsDigit(pick[i + 1])) number.push_back(pick[++i]);
    if (NumberValue(number) == n) return true;
  }
  return false;
}

int StepForRange(int range) {
  if (range <= 0) return 0;
  const int whole = 80 / range;
  const int rest = 80 % range;
  if (2 * rest > range || (2 * rest == range && whole % 2 != 0)) return whole + 1;
  return whole;
}

void BellCurveGraph(ui::Screen& screen, const data::NumberTally& tally, Ranking& ranked,
                    data::WinningData& winning, const WinningLoader& load) {
  platform::Console& con = screen.pc.console;
  con.SetColors(kFg, kBg);
  screen.CenterText(3, "************** GRAPH ***************");
  con.Locate(1, 1);
  con.Print(std::string(20, ' '));
  load(winning);

  long position = 0;
  std::string pick;
  for (;;) {
    con.SetBand(10, 12);
    const std::string typed = EnterFiveNumbers(screen);
    con.Cls();
    con.SetBand(5, 7);

    std::string message;
    bool enter_mode = false;
    if (typed.size() > 10) {
      pick = typed;
      message = WinningDateMessage(pick, winning);
    } else {
      const std::string_view entry = Entry(winning, position);
      if (entry.empty()) {
        // No drawing to take the pick from.
        con.ResetBand();
        return;
      }
      pick = std::string(EntryNumbers(entry));
      message = " won Velor Drova on " + std::string(EntryDate(entry));
      enter_mode = true;
    }

    con.SetColors(kFg, kBg);
    con.Print("     Test Number is ");
    con.SetColors(kFg, kPickBg);
    con.Print(pick);
    con.SetColors(kFg, kBg);
    con.PrintLine(message);
    con.ResetBand();

    RankByCount(tally, ranked);
    const int lowest = ranked.counts[39];
    const int range = ranked.counts[1] - lowest + 1;
    const int step = StepForRange(range);
    if (range < 2) {
      con.ShowCursor(false);
      con.Locate(15, 4);
      con.Print("There isn't enough data. Press any key to return to main menu.");
      screen.WaitForKey();
      return;
    }

    int offset = lowest - 1;
    for (int n = 39; n >= 1; --n) {
      const bool in_pick = PickHasNumber(pick, n);
      int col = 0;
      bool found = false;
      for (int attempts = 1;; ++attempts) {
        col = (tally[n] - offset) * step;
        if (attempts > 7) break;
        if (col < 2) {
          --offset;
        } else if (col > 78) {
          ++offset;
        } else {
          found = true;
          break;
        }
      }
      if (!found) {
        screen.WaitForKey();
        continue;
      }
      int row = kBaseRow;
      while (row >= 1 && !BlankAround(con, row, col)) --row;
      if (row < kTopRow) {
        row = kBaseRow;
        // Where three columns further right the field would leave the
        // screen, it goes three columns left instead.
        col = col + 3 <= kLastFieldColumn ? col + 3 : col - 3;
      }
      con.Locate(row, col);
      con.SetColors(kFg, in_pick ? kPickBg : kBg);
      con.PrintLine(RightAligned(n, 2));
      con.SetColors(kFg, kBg);
    }

    con.Locate(1, 1);
    con.Print(std::string(20, ' '));
    con.SetColors(kFg, kLabelBg);
    con.Locate(23, 1);
    con.Print("LEAST OFTEN");
    con.Locate(23, 70);
    con.Print("MOST OFTEN");
    con.SetColors(kFg, kBg);
    con.Locate(24, 25);
    con.Print("PRESS ANY KEY TO CONTINUE");
    screen.WaitForKey();

    // Column 80 too: a number wrapped to the last column reaches it.
    for (int r = 5; r <= 25; ++r) {
      con.Locate(r, 1);
      con.Print(std::string(80, ' '));
    }
    con.Locate(10, 1);
    con.Print("Press any key to continue or Esc to return to Main Menu. ");
    screen.GetKey();
    if (Entry(winning, position + 1).empty()) return;
    if (enter_mode) ++position;
    if (ui::KeyIsEsc(screen.state.key_text)) return;
  }
}

}  // namespace korvanda::reports
