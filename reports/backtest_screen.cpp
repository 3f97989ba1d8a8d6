/*
 * Asks for a way of picking, tries it on the past drawings in the window and tabulates how often
 * its picks matched beside what a fair draw gives. BacktestScreen turns the user's replies into a
 * PickWay and passes it to ShowBacktest, which runs the test, draws the figures and waits for a
 * key. Both take their wording from kWays, indexed by method.
 */
#include "reports/backtest_screen.h"

#include <cmath>

#include "machine/line_input.h"
#include "reports/number_entry.h"
#include "reports/report_common.h"
#include "ui/colours.h"

namespace korvanda::reports {

namespace {

// The order must follow stats::Method: the menu prints entry k beside digit k + 1, the key is cast
// back to the enum, and ShowBacktest indexes by the enum's value. The first two texts must keep "
// W ", which is replaced by the window's size.
constexpr const char* kWays[] = {
    "THE 5 MOST FREQUENT OF THE LAST W DRAWINGS.",
    "THE 5 LEAST FREQUENT OF THE LAST W DRAWINGS.",
    "THE 5 MOST OVERDUE.",
    "A FIXED PICK.",
    "A QUICK PICK FOR EACH DRAWING.",
};

std::string Padded(std::string s, std::size_t width) {
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

// Shares under one hundredth get a third decimal: 0.0003 shows as 0.030%, 0.1 as 10.00%.
std::string Percent(double share) { return Fixed(100 * share, share < 0.01 ? 3 : 2) + "%"; }

}  // namespace

void ShowBacktest(ui::Screen& screen, const stats::History& history, const stats::Window& window,
                  const stats::PickWay& way) {
  machine::Console& con = screen.pc.console;
  const stats::Backtest b = stats::RunBacktest(stats::WinningIn(history, stats::Resolve(window, history)), way);
  con.SetColors(ui::colour::kTextFg, ui::colour::kTextBg);
  con.Cls();
  screen.CenterText(1, stats::WindowText(window));
  std::string title = kWays[static_cast<int>(way.method)];
  if (way.method == stats::Method::MostFrequent || way.method == stats::Method::LeastFrequent) {
    // With a window of 100, "LAST W DRAWINGS" becomes "LAST 100 DRAWINGS". A text without " W "
    // would make replace throw, hence the test of the method first.
    title.replace(title.find(" W "), 3, " " + std::to_string(way.window) + " ");
  }
  if (way.method == stats::Method::Fixed) {
    title = "THE FIXED PICK";
    for (int n : way.fixed) title += " " + std::to_string(n);
  }
  screen.CenterText(2, "TRIED ON PAST DRAWINGS: " + title.substr(0, title.find_last_not_of('.') + 1));
  screen.CenterText(
      3, "DRAWING " + Grouped(way.window + 1) + " ON, OLDEST FIRST, EACH PICKED FROM THE DRAWINGS BEFORE IT ALONE");
  con.Locate(5, 12);
  con.Print("MATCHED   DRAWINGS     SHARE    EXPECTED    FAIR SHARE");
  // Only places 4 and 5 are read. As a percentage, 1 in 575,757 would round to 0.000%.
  const char* chance_of[] = {"", "", "", "", "1 IN 3,387", "1 IN 575,757"};
  for (std::size_t k = 0; k <= 5; ++k) {
    const double n = static_cast<double>(b.drawings);
    const double share = n > 0 ? static_cast<double>(b.matched[k]) / n : 0;
    const double fair = stats::MatchChance(static_cast<int>(k));
    con.Locate(7 + static_cast<int>(k), 12);
    con.Print(Padded(std::to_string(k), 7) + Padded(Grouped(b.matched[k]), 11) + Padded(Percent(share), 10) +
              Padded(Fixed(b.expected[k], k >= 3 ? 2 : 1), 12) + Padded(k >= 4 ? chance_of[k] : Percent(fair), 14));
  }
  con.Locate(14, 12);
  con.Print("    ALL" + Padded(Grouped(b.drawings), 11));
  if (b.drawings == 0) {
    screen.CenterText(17, "NO DRAWING IS LEFT TO TRY AFTER THE FIRST " + Grouped(way.window));
  } else {
    // Each of the five numbers picked has a chance of 5/39 of being drawn, so 25/39 matches are
    // expected. Fixed writes a minus sign itself; only the plus has to be added.
    screen.CenterText(16, "MEAN MATCHES " + Fixed(b.mean, 4) + " (FAIR 25/39 = 0.6410): " + (b.z >= 0 ? "+" : "") +
                              Fixed(b.z, 2) + " STANDARD ERRORS, p = " + stats::PText(b.mean_p));
    screen.CenterText(17, "MATCH COUNTS (3-5 TOGETHER) AGAINST CHANCE: CHI-SQUARE " + Fixed(b.test.statistic, 2) +
                              ", " + std::to_string(b.test.degrees_of_freedom) +
                              " DF, p = " + stats::PText(b.test.p_value));
    // Either test below 0.05 is enough, and the smaller p is the one shown: 0.20 and 0.03 report
    // 0.03.
    const bool unusual = b.test.p_value < 0.05 || b.mean_p < 0.05;
    screen.CenterText(19, unusual ? "unusual: p = " + stats::PText(std::min(b.test.p_value, b.mean_p))
                                  : "consistent with a fair draw: no way of picking beats chance here");
  }
  PressAnyKey(screen, 23);
}

void BacktestScreen(ui::Screen& screen, const stats::History& history, const stats::Window& window) {
  machine::Console& con = screen.pc.console;
  screen.ScreenHead();
  screen.CenterText(10, "WHICH WAY OF PICKING?");
  for (int k = 0; k < 5; ++k) {
    con.Locate(12 + k, 4);
    con.PrintLine(" " + std::to_string(k + 1) + " * " + kWays[k]);
  }
  con.Locate(23, 30);
  con.Print("ENTER YOUR CHOICE ( 1 THRU 5 )");
  machine::Key key;
  do {
    key = screen.GetKey();
  } while (key.ch < '1' || key.ch > '5');
  stats::PickWay way;
  way.method = static_cast<stats::Method>(key.ch - '1');
  // The questions keep to rows 18 to 22. The band must be reset before ShowBacktest, which clears
  // the screen and writes from row 1 without resetting it itself.
  con.SetBand(18, 22);
  con.Cls();
  if (way.method == stats::Method::MostFrequent || way.method == stats::Method::LeastFrequent) {
    for (;;) {
      const std::string reply = machine::ReadLine(con, screen.pc.keyboard, "W, THE DRAWINGS COUNTED (ENTER: 100)? ");
      const std::size_t a = reply.find_first_not_of(' ');
      if (a == std::string::npos) break;
      const std::string t = reply.substr(a, reply.find_last_not_of(' ') - a + 1);
      // The tests run in this order so that std::stoi sees digits alone, at most six of them, and
      // can neither throw nor overflow. 0 is refused; a blank reply has already left the loop with
      // way.window unchanged.
      if (t.size() <= 6 && t.find_first_not_of("0123456789") == std::string::npos && std::stoi(t) >= 1) {
        way.window = std::stoi(t);
        break;
      }
      con.PrintLine("A WHOLE NUMBER FROM 1, PLEASE.");
    }
  } else if (way.method == stats::Method::Fixed) {
    std::optional<std::string> pick;
    while (!pick) {
      const PickReply reply = ParseFiveNumbers(machine::ReadLine(con, screen.pc.keyboard, "YOUR FIVE NUMBERS? "));
      pick = reply.pick;
      if (!pick) con.PrintLine(reply.why);
    }
    std::size_t k = 0;
    // Steps over blanks, reads the number that starts at p, then moves past it to the next blank.
    // It ends at the text's end or after five numbers.
    for (const char* p = pick->c_str(); *p != 0 && k < 5;) {
      while (*p == ' ') ++p;
      if (*p == 0) break;
      way.fixed[k++] = NumberValue(p);
      while (*p != 0 && *p != ' ') ++p;
    }
  } else if (way.method == stats::Method::Quick) {
    way.seed = static_cast<std::uint64_t>(screen.pc.random.Uniform() * 1e15);
  }
  con.ResetBand();
  ShowBacktest(screen, history, window, way);
}

}  // namespace korvanda::reports
