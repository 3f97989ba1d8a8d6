// The fairness picture: each number's bar stands up or down from the line of
// its expected count by how far its count lies from it, in steps of a third
// of the band (two standard deviations), so the band's edges are the dotted
// rows three steps away; a bar past six steps ends in an arrow.
#include "reports/fairness_screen.h"

#include <cmath>
#include <string>

#include "reports/report_common.h"
#include "ui/colours.h"

namespace korvanda::reports {

namespace {

// Rows follow from these three: the expected count sits on row 11, the dotted band edges on rows 8
// and 14, and a full bar reaches row 5 or row 17. The ruler starts on row 18, so a larger
// kMostSteps would run bars into it.
constexpr int kCentreRow = 11;
constexpr int kBandSteps = 3;
constexpr int kMostSteps = 6;
constexpr char kBlock = static_cast<char>(219);
constexpr char kLine = static_cast<char>(196);
constexpr char kDot = static_cast<char>(250);
constexpr char kUp = static_cast<char>(24);
constexpr char kDown = static_cast<char>(25);

// Number 1 lands in column 2 and number 39 in column 78, which leaves a free column between
// neighbouring bars.
int ColumnOf(int number) { return 2 * number; }

std::string TestLine(const stats::Test& t) {
  return "CHI-SQUARE " + Fixed(t.statistic, 2) + " WITH " + std::to_string(t.degrees_of_freedom) +
         " DEGREES OF FREEDOM,  p = " + stats::PText(t.p_value);
}

// The lines go down first, because each bar's blocks then overwrite them in its own column.
void Bars(machine::Console& con, const stats::Fairness& f) {
  using namespace ui::colour;
  con.SetColors(kChartFg, kChartBg);
  for (int col = 1; col <= 79; ++col) {
    con.Locate(kCentreRow - kBandSteps, col);
    con.Print(std::string(1, kDot));
    con.Locate(kCentreRow + kBandSteps, col);
    con.Print(std::string(1, kDot));
    con.Locate(kCentreRow, col);
    con.Print(std::string(1, kLine));
  }
  for (const stats::NumberFigure& x : f.numbers) {
    const int col = ColumnOf(x.number);
    // With an expected count of 100 and a high edge of 112, one step is 4. A count of 110 is 2.5
    // steps up and rounds to 3, so a bar can touch the dots while its count is still inside the
    // band; the ruler's marking therefore asks outside() and not the rounded steps.
    const double step = (x.high - x.expected) / kBandSteps;
    int steps = 0;
    // A band of no width would divide by zero; steps then stays 0.
    if (step > 0) steps = static_cast<int>(std::lround((static_cast<double>(x.count) - x.expected) / step));
    // Tested before the clamp below, which would hide it: a count of 130 in the same example gives
    // 8 steps, cut to 6 with an arrow in the last cell.
    const bool clipped = std::abs(steps) > kMostSteps;
    steps = std::max(-kMostSteps, std::min(kMostSteps, steps));
    con.SetColors(NumberColour(x.number), kChartBg);
    // Screen rows count downwards, so a surplus moves by -1. The loop includes k = 0, so a number
    // exactly on its expected count still shows one block on the line.
    const int dir = steps >= 0 ? -1 : 1;
    for (int k = 0; k <= std::abs(steps); ++k) {
      con.Locate(kCentreRow + dir * k, col);
      const bool end = k == std::abs(steps) && clipped;
      con.Print(std::string(1, end ? (dir < 0 ? kUp : kDown) : kBlock));
    }
    // The ruler: tens over units, a number outside the band marked in white on red.
    const bool outside = x.outside() && f.subset.drawings > 0;
    con.SetColors(outside ? kBrightWhite : NumberColour(x.number), outside ? kRed : kChartBg);
    con.Locate(18, col);
    con.Print(std::string(1, static_cast<char>('0' + x.number / 10)));
    con.Locate(19, col);
    con.Print(std::string(1, static_cast<char>('0' + x.number % 10)));
  }
  // The caller's centred text follows, and would otherwise take the last number's colours.
  con.SetColors(kChartFg, kChartBg);
}

}  // namespace

void FairnessScreen(ui::Screen& screen, const stats::History& history, const stats::Window& window,
                    std::string_view title, int code) {
  machine::Console& con = screen.pc.console;
  const stats::DayRange range = stats::Resolve(window, history);
  // The code indexes the subset table directly, so the caller must pass one that exists there.
  const stats::Fairness f =
      stats::FairnessOf(stats::CountSubset(history, data::SubsetTable()[static_cast<std::size_t>(code)], range));
  con.SetColors(ui::colour::kChartFg, ui::colour::kChartBg);
  con.Cls();
  screen.CenterText(1, stats::WindowText(window));
  screen.CenterText(2, title);
  screen.CenterText(3, "EACH NUMBER AGAINST A FAIR DRAW: ITS EXPECTED COUNT (LINE) AND BAND (DOTS)");
  Bars(con, f);
  const stats::NumberFigure& first = f.numbers.front();
  std::string figures;
  // Among sorted drawings the first ball is the smallest, so low numbers are expected more often
  // and no single expected count or band holds for all 39. Otherwise the first number's figures
  // stand for every number.
  if (f.subset.first_ball) {
    figures = Grouped(f.subset.drawings) + " FIRST BALLS, " + Grouped(f.subset.sorted) +
              " OF THEM TAKEN AS SORTED (FIRST = SMALLEST)";
  } else {
    figures = Grouped(f.subset.drawings) + " DRAWINGS: EXPECTED " + Fixed(first.expected, 1) + " A NUMBER, BAND " +
              Fixed(first.low, 1) + " TO " + Fixed(first.high, 1);
  }
  screen.CenterText(20, figures);
  // Without a degree of freedom there is no statistic to show: row 21 stays blank, and the verdict
  // still follows.
  if (f.test.degrees_of_freedom >= 1) screen.CenterText(21, TestLine(f.test));
  screen.CenterText(22, stats::Verdict(f.test));
  std::string outside;
  for (const stats::NumberFigure& x : f.numbers) {
    // The same condition as the ruler's, so this list and the marked numbers agree, and with no
    // drawings neither names a number.
    if (x.outside() && f.subset.drawings > 0) outside += (outside.empty() ? "" : " ") + std::to_string(x.number);
  }
  screen.CenterText(23, outside.empty() ? "NO NUMBER OUTSIDE ITS BAND" : "OUTSIDE THE BAND: " + outside);
  PressAnyKey(screen, 25);
}

void CompareScreen(ui::Screen& screen, const stats::History& history, const stats::Window& window) {
  machine::Console& con = screen.pc.console;
  // Returns the chosen row counted from 1. The answer is one digit, so a question can have at most
  // nine rows.
  const auto ask = [&](std::string_view question, std::initializer_list<std::string_view> rows) {
    screen.ScreenHead();
    screen.CenterText(10, question);
    int row = 12;
    int k = 1;
    for (std::string_view r : rows) {
      con.Locate(row++, 4);
      con.PrintLine(" " + std::to_string(k++) + " * " + std::string(r));
    }
    con.Locate(23, 30);
    con.Print("ENTER YOUR CHOICE ( 1 THRU " + std::to_string(rows.size()) + " )");
    for (;;) {
      const machine::Key key = screen.GetKey();
      // With two rows only '1' and '2' pass; any other key is dropped and the loop waits again.
      if (key.ch >= '1' && key.ch < '1' + static_cast<int>(rows.size())) return key.ch - '0';
    }
  };
  const int by = ask("WHICH TO COMPARE?", {"THE BALL SETS A TO F.", "THE MACHINES ONE TO THREE."});
  const int kinds = ask("WHICH DRAWINGS?", {"WINNING NUMBERS.", "TEST NUMBERS.", "WINNING AND TEST NUMBERS."});
  const stats::Grouping g = by == 1 ? stats::Grouping::BallSets : stats::Grouping::Machines;
  const stats::Kinds k = kinds == 1 ? stats::Kinds::Winning : (kinds == 2 ? stats::Kinds::Test : stats::Kinds::Both);
  // The counting waits until both answers are in, since they pick the grouping and the kinds of
  // drawing.
  const stats::Comparison c = stats::Compare(history, g, k, stats::Resolve(window, history));
  con.SetColors(ui::colour::kTextFg, ui::colour::kTextBg);
  con.Cls();
  screen.CenterText(1, stats::WindowText(window));
  const std::string what =
      std::string(by == 1 ? "THE BALL SETS" : "THE MACHINES") + " - " +
      (kinds == 1 ? "WINNING NUMBERS" : (kinds == 2 ? "TEST NUMBERS" : "WINNING AND TEST NUMBERS"));
  screen.CenterText(2, what);
  screen.CenterText(4, "EACH ONE'S 39 COUNTS AGAINST WHAT THE COUNTS OF ALL GIVE IT");
  con.Locate(6, 20);
  con.Print(by == 1 ? "BALL SET" : "MACHINE ");
  con.Locate(6, 32);
  con.Print("DRAWINGS");
  con.Locate(6, 46);
  con.Print("ITS SHARE OF THE CHI-SQUARE");
  int row = 8;
  for (const stats::GroupFigure& x : c.groups) {
    con.Locate(row, 23);
    // Groups count from 1, so ball set 3 prints as 'C'.
    con.Print(by == 1 ? std::string(1, static_cast<char>('A' + x.group - 1)) : std::to_string(x.group));
    con.Locate(row, 30);
    // Right-aligned in ten columns: a five-character count gets five blanks. The min keeps the
    // unsigned subtraction from wrapping when the text is longer than ten.
    con.Print(std::string(10 - std::min<std::size_t>(10, Grouped(x.drawings).size()), ' ') + Grouped(x.drawings));
    con.Locate(row, 52);
    con.Print(Fixed(x.statistic, 2));
    ++row;
  }
  // The test line needs at least two groups; the verdict on row 20 is printed either way.
  if (c.groups.size() < 2) {
    screen.CenterText(17, "FEWER THAN TWO OF THEM HAVE DRAWINGS: NOTHING TO COMPARE");
  } else {
    screen.CenterText(17, TestLine(c.test));
    screen.CenterText(18, "(THE SUM OF THE SHARES; EACH ONE'S 39 COUNTS FREE BUT FOR THE POOLED TOTALS)");
  }
  screen.CenterText(20, stats::Verdict(c.test));
  PressAnyKey(screen, 23);
}

}  // namespace korvanda::reports
