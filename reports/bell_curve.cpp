// One cycle of the graph: the pick, the header line, range and step from the
// ranking, then each number from 39 down to 1 placed at its count's column
// on top of its stack, then the axis labels and the between-cycles prompt.
//
// The columns are worked out before anything is drawn. Where sliding the
// offset places every number, the columns are the step's; where it would
// leave one out (a wide range, as a long history gives), the cycle uses a
// proportional axis instead, and a stack that would climb too high moves
// sideways to the nearest column with room.
#include "reports/bell_curve.h"

#include <algorithm>
#include <array>

#include "data/text_pieces.h"
#include "reports/number_entry.h"
#include "ui/colours.h"

namespace korvanda::reports {

namespace {

using ui::colour::kPickBg;
using ui::colour::kTextBg;
using ui::colour::kTextFg;
constexpr int kLabelBg = ui::colour::kBlue;

constexpr int kTopRow = 8;  // a stack reaching above moves
constexpr int kBaseRow = 22;
constexpr int kFirstColumn = 2;
constexpr int kLastColumn = 78;
constexpr int kLastFieldColumn = 79;  // a 2-character field still fits here
constexpr int kMostAttempts = 7;
constexpr int kSideStep = 3;

// Up to five number texts: blanks skip, any other character starts a number
// and a following digit joins it. A sixth number has no slot and is dropped.
std::array<std::string, 5> SplitNumbers(std::string_view text) {
  std::array<std::string, 5> slots{};
  std::size_t used = 0;
  data::ForEachNumberPiece(text, data::SeparatedBy{" "}, [&](std::string_view number) {
    slots[used++] = std::string(number);
    return used < slots.size();
  });
  return slots;
}

bool BlankAround(const machine::Console& con, int row, int col) {
  for (int c = col - 1; c <= col + 2; ++c) {
    if (con.ReadChar(row, c) != ' ') return false;
  }
  return true;
}

// Step 9.2: from row 22 up past every row where the field's surroundings
// hold a character.
int Climb(const machine::Console& con, int col) {
  int row = kBaseRow;
  while (row >= 1 && !BlankAround(con, row, col)) --row;
  return row;
}

struct CycleState {
  long position = 0;  // the list position
  std::string pick;
  std::string message;  // the header message
  bool enter_mode = false;
};

// Steps 1 and 2: false when Enter finds no drawing to take the pick from,
// or Esc on an empty prompt leaves.
bool EnterAndChoosePick(ui::Screen& screen, const data::WinningData& winning, CycleState& cycle) {
  machine::Console& con = screen.pc.console;
  con.SetBand(10, 12);
  const std::optional<std::string> typed = EnterFiveNumbers(screen);
  con.Cls();
  if (!typed) {
    con.ResetBand();
    return false;
  }
  con.SetBand(5, 7);
  cycle.enter_mode = false;
  if (typed->size() > 10) {
    cycle.pick = *typed;
    cycle.message = WinningDateMessage(cycle.pick, winning);
    return true;
  }
  const std::string_view entry = Entry(winning, cycle.position);
  if (entry.empty()) {
    con.ResetBand();
    return false;
  }
  cycle.pick = std::string(EntryNumbers(entry));
  cycle.message = " won Velor Drova on " + std::string(EntryDate(entry));
  cycle.enter_mode = true;
  return true;
}

// Step 3.
void HeaderLine(machine::Console& con, const CycleState& cycle) {
  con.SetColors(kTextFg, kTextBg);
  con.Print("     Test Number is ");
  con.SetColors(kTextFg, kPickBg);
  con.Print(cycle.pick);
  con.SetColors(kTextFg, kTextBg);
  con.PrintLine(cycle.message);
  con.ResetBand();
}

// Step 5.
void TooLittleData(ui::Screen& screen) {
  machine::Console& con = screen.pc.console;
  con.ShowCursor(false);
  con.Locate(15, 4);
  con.Print("There isn't enough data. Press any key to return to main menu.");
  screen.WaitForKey();
}

// Step 9 on the step's axis: a stack that climbs too high goes back to row
// 22 three columns further right (left where the field would leave the
// screen), with no test made there.
void RowAndColumnByStep(const machine::Console& con, int& row, int& col) {
  row = Climb(con, col);
  if (row >= kTopRow) return;
  row = kBaseRow;
  col = col + kSideStep <= kLastFieldColumn ? col + kSideStep : col - kSideStep;
}

// Step 9 on the proportional axis: a stack that climbs too high takes the
// nearest column 3, 6, ... to the right, then as far to the left, where the
// climb stops low enough.
void RowAndColumnProportional(const machine::Console& con, int& row, int& col) {
  row = Climb(con, col);
  if (row >= kTopRow) return;
  const int own = col;
  for (int away = kSideStep; own + away <= kLastColumn || own - away >= kFirstColumn; away += kSideStep) {
    for (const int candidate : {own + away, own - away}) {
      if (candidate < kFirstColumn || candidate > kLastColumn) continue;
      const int climbed = Climb(con, candidate);
      if (climbed >= kTopRow) {
        row = climbed;
        col = candidate;
        return;
      }
    }
  }
  // No column has room (39 numbers cannot fill them all): over its own.
  row = kBaseRow;
}

// Steps 7 and 9: n on top of its stack, highlighted when the pick holds it.
void DrawNumber(machine::Console& con, const ColumnPlan& plan, const std::string& pick, int n) {
  int col = plan.column[static_cast<std::size_t>(n)];
  int row = 0;
  if (plan.proportional) {
    RowAndColumnProportional(con, row, col);
  } else {
    RowAndColumnByStep(con, row, col);
  }
  con.Locate(row, col);
  con.SetColors(kTextFg, PickHasNumber(pick, n) ? kPickBg : kTextBg);
  con.PrintLine(RightAligned(n, 2));
  con.SetColors(kTextFg, kTextBg);
}

// Step 10.
void AxisLabels(ui::Screen& screen) {
  machine::Console& con = screen.pc.console;
  con.Locate(1, 1);
  con.Print(std::string(20, ' '));
  con.SetColors(kTextFg, kLabelBg);
  con.Locate(23, 1);
  con.Print("LEAST OFTEN");
  con.Locate(23, 70);
  con.Print("MOST OFTEN");
  con.SetColors(kTextFg, kTextBg);
  con.Locate(24, 25);
  con.Print("PRESS ANY KEY TO CONTINUE");
  screen.WaitForKey();
}

// Step 11: false when the graph returns to the main menu.
bool BetweenCycles(ui::Screen& screen, const data::WinningData& winning, CycleState& cycle) {
  machine::Console& con = screen.pc.console;
  // Column 80 too: a number moved to the last column reaches it.
  for (int r = 5; r <= 25; ++r) {
    con.Locate(r, 1);
    con.Print(std::string(80, ' '));
  }
  con.Locate(10, 1);
  con.Print("Press any key to continue or Esc to return to Main Menu. ");
  screen.GetKey();
  if (Entry(winning, cycle.position + 1).empty()) return false;
  if (cycle.enter_mode) ++cycle.position;
  return !ui::KeyIsEsc(screen.state.key_text);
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
  bool found = false;
  data::ForEachNumberPiece(pick, data::SeparatedBy{", -"}, [&](std::string_view number) {
    found = NumberValue(number) == n;
    return !found;
  });
  return found;
}

int StepForRange(int range) {
  if (range <= 0) return 0;
  return static_cast<int>(RoundedHalfToEven(80, range));
}

ColumnPlan PlanColumns(const data::NumberTally& tally, int lowest, int highest) {
  ColumnPlan plan;
  // Steps 6 and 8: the offset slides, and its changes carry to the numbers
  // that follow.
  const int step = StepForRange(highest - lowest + 1);
  int offset = lowest - 1;
  bool all_placed = true;
  for (int n = 39; n >= 1 && all_placed; --n) {
    int col = 0;
    for (int attempts = 1;; ++attempts) {
      col = (tally[static_cast<std::size_t>(n)] - offset) * step;
      if (attempts > kMostAttempts) {
        all_placed = false;
        break;
      }
      if (col < kFirstColumn) {
        --offset;
      } else if (col > kLastColumn) {
        ++offset;
      } else {
        break;
      }
    }
    plan.column[static_cast<std::size_t>(n)] = col;
  }
  if (all_placed) return plan;

  plan.proportional = true;
  const long spread = std::max(highest - lowest, 1);
  for (int n = 1; n <= 39; ++n) {
    const long from_lowest = tally[static_cast<std::size_t>(n)] - lowest;
    plan.column[static_cast<std::size_t>(n)] =
        kFirstColumn + static_cast<int>(RoundedHalfToEven(from_lowest * (kLastColumn - kFirstColumn), spread));
  }
  return plan;
}

void BellCurveGraph(ui::Screen& screen, const data::NumberTally& tally, Ranking& ranked, data::DrawingStore& store) {
  machine::Console& con = screen.pc.console;
  con.SetColors(kTextFg, kTextBg);
  screen.CenterText(3, "************** GRAPH ***************");
  con.Locate(1, 1);
  con.Print(std::string(20, ' '));
  const data::WinningData& winning = store.ReloadWinning();

  CycleState cycle;
  for (;;) {
    if (!EnterAndChoosePick(screen, winning, cycle)) return;
    HeaderLine(con, cycle);

    // Step 4: range and step.
    RankByCount(tally, ranked);
    const int lowest = ranked.counts[39];
    const int highest = ranked.counts[1];
    if (highest - lowest + 1 < 2) {
      TooLittleData(screen);
      return;
    }

    const ColumnPlan plan = PlanColumns(tally, lowest, highest);
    for (int n = 39; n >= 1; --n) DrawNumber(con, plan, cycle.pick, n);
    AxisLabels(screen);
    if (!BetweenCycles(screen, winning, cycle)) return;
  }
}

}  // namespace korvanda::reports
