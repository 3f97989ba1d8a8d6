/*
 * Draws the text screens that set the drawings of a window beside a fair draw: all subsets, gaps
 * between appearances, pairs and triples, and the shapes of a drawing. Each resolves the window
 * against the history, has the stats functions work out the figures, and only lays them out at
 * fixed rows and columns. TextScreen starts every page and must come before other printing,
 * because it clears the screen. Nothing is kept from one screen to the next, so a changed window
 * shows at the next call.
 */
#include "reports/chance_tables.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include "machine/line_input.h"
#include "reports/report_common.h"
#include "ui/colours.h"

namespace korvanda::reports {

namespace {

// The band and colours are reset before Cls, so that the clearing and the two headings do not
// depend on what an earlier screen left set.
void TextScreen(ui::Screen& screen, const stats::Window& window, std::string_view title) {
  machine::Console& con = screen.pc.console;
  screen.EnsureTextMode();
  con.ResetBand();
  con.SetColors(ui::colour::kTextFg, ui::colour::kTextBg);
  con.Cls();
  screen.CenterText(1, stats::WindowText(window));
  screen.CenterText(2, title);
}

void At(machine::Console& con, int row, int col, std::string_view text) {
  con.Locate(row, col);
  con.Print(text);
}

std::string Padded(std::string s, std::size_t width) {
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

// Zero gets a plus; for negative values Fixed supplies the sign.
std::string Signed(double v, int decimals) { return (v >= 0 ? "+" : "") + Fixed(v, decimals); }

}  // namespace

// The tests are run once, before the paging loop, so turning pages only redraws. subset_name
// supplies the text for each code.
void AllSubsetsScreen(ui::Screen& screen, const stats::History& history, const stats::Window& window,
                      const std::function<std::string(int)>& subset_name) {
  machine::Console& con = screen.pc.console;
  const std::vector<stats::SubsetTest> all = stats::AllSubsets(history, stats::Resolve(window, history));
  int below = 0, below_holm = 0;
  for (const stats::SubsetTest& s : all) {
    below += s.test.p_value < 0.05;
    below_holm += s.holm < 0.05;
  }
  constexpr int kRows = 15;
  // Rounds up so that a part-filled last page counts: 30 subsets make 2 pages, 31 make 3.
  const int pages = (static_cast<int>(all.size()) + kRows - 1) / kRows;
  for (int page = 0;;) {
    TextScreen(screen, window, "ALL SUBSETS AT ONCE, EACH AGAINST A FAIR DRAW");
    At(con, 4, 2, "CODE  SUBSET");
    At(con, 4, 52, "DRAWINGS       p   HOLM'S p");
    for (int i = 0; i < kRows; ++i) {
      const std::size_t k = static_cast<std::size_t>(page * kRows + i);
      if (k >= all.size()) break;
      const stats::SubsetTest& s = all[k];
      const int row = 5 + i;
      std::string name = subset_name(s.code);
      // The code and its gap take columns 1 to 6, so 43 characters end at column 49 and leave one
      // blank before the figures at column 51.
      if (name.size() > 43) name.resize(43);
      At(con, row, 1, Padded(std::to_string(s.code), 4) + "  " + name);
      At(con, row, 51,
         Padded(Grouped(s.drawings), 9) + Padded(stats::PText(s.test.p_value), 8) + Padded(stats::PText(s.holm), 10));
      // Holm's p is never below the plain p, so testing the plain one first misses no "**".
      if (s.test.p_value < 0.05) At(con, row, 79, s.holm < 0.05 ? "**" : "*");
    }
    screen.CenterText(21, std::to_string(all.size()) + " SUBSETS: " + std::to_string(below) + " BELOW 0.05 (*), " +
                              std::to_string(below_holm) + " STILL BELOW AFTER HOLM'S CORRECTION (**)");
    screen.CenterText(22, "about 1 in 20 of these falls below 0.05 by chance alone");
    screen.CenterText(
        23, "PAGE " + std::to_string(page + 1) + " OF " + std::to_string(pages) + ": PgDn NEXT, PgUp PREVIOUS");
    const machine::Key key = PressAnyKey(screen, 24);
    if ((key == machine::keys::PgDn || key == machine::keys::Down) && page + 1 < pages) {
      ++page;
    } else if ((key == machine::keys::PgUp || key == machine::keys::Up) && page > 0) {
      // PgDn on the last page or PgUp on the first matches neither branch above; the test below
      // then keeps the loop going and the same page is redrawn. Any other key leaves.
      --page;
    } else if (!(key == machine::keys::PgDn || key == machine::keys::Down || key == machine::keys::PgUp ||
                 key == machine::keys::Up)) {
      return;
    }
  }
}

void GapsScreen(ui::Screen& screen, const stats::History& history, const stats::Window& window) {
  machine::Console& con = screen.pc.console;
  const std::vector<stats::Drawing> drawings = stats::WinningIn(history, stats::Resolve(window, history));
  const std::vector<stats::GapFigure> gaps = stats::Gaps(drawings);
  TextScreen(screen, window, "HOW LONG NUMBERS STAY AWAY");
  for (int half = 0; half < 2; ++half) {
    const int col = half == 0 ? 1 : 41;
    At(con, 3, col, " NO  NOW LONGEST  MEAN  CHANCE OF NOW");
    for (int i = 0; i < 20; ++i) {
      // The left half takes entries 0 to 19 and the right half 20 onwards; the size check ends the
      // right half early when the list is shorter than 40.
      const std::size_t k = static_cast<std::size_t>(half * 20 + i);
      if (k >= gaps.size()) break;
      const stats::GapFigure& g = gaps[k];
      // A mean of 0 is shown as a dash, and a number not seen in the window gets words in place of
      // a chance.
      std::string line = Padded(std::to_string(g.number), 3) + Padded(std::to_string(g.now), 5) +
                         Padded(std::to_string(g.longest), 8) + Padded(g.mean > 0 ? Fixed(g.mean, 1) : "-", 6) + "  " +
                         (g.seen ? OneIn(g.chance) : "NEVER SEEN");
      At(con, 4 + i, col, line);
    }
  }
  // The fair gap is 39/5 = 7.8 drawings. The twenty lines end at row 23, which is why the closing
  // prompt goes to row 25 here.
  screen.CenterText(24, "NOW: DRAWINGS SINCE IT CAME UP. LONGEST ABSENCE. MEAN GAP (FAIR 7.8). OF " +
                            Grouped(static_cast<long>(drawings.size())));
  PressAnyKey(screen, 25);
}

namespace {

// Joins a combination's numbers with dashes, such as 3-14. The longest triple, 37-38-39, is
// exactly the eight characters allowed, so the columns stay aligned. Ten entries fill rows 6 to
// 15, above the notes that start at row 17.
void ComboLines(machine::Console& con, int col, const std::vector<stats::Combo>& list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const stats::Combo& c = list[i];
    std::string numbers;
    for (int k = 0; k < c.size; ++k) numbers += (k ? "-" : "") + std::to_string(c.numbers[static_cast<std::size_t>(k)]);
    At(con, 6 + static_cast<int>(i), col,
       Padded(numbers, 8) + Padded(Grouped(c.count), 7) + Padded(Signed(c.deviations, 1), 7) + " SD");
  }
}

// One line of numbers the user asks for: two or three, any order.
std::vector<int> AskedNumbers(const std::string& reply) {
  std::vector<int> out;
  std::string t = reply;
  // Every character that is not a digit separates numbers, so "3-14", "3,14" and "3 14" all give 3
  // and 14.
  for (char& c : t) {
    if (c < '0' || c > '9') c = ' ';
  }
  std::istringstream in(t);
  std::string w;
  while (in >> w) {
    // Refusing words of more than two digits first keeps std::stoi in range. An empty result means
    // refusal, whether for a number outside 1 to 39, a repeated one, or a wrong count of numbers.
    if (w.size() > 2) return {};
    const int n = std::stoi(w);
    if (n < 1 || n > 39 || std::find(out.begin(), out.end(), n) != out.end()) return {};
    out.push_back(n);
  }
  if (out.size() < 2 || out.size() > 3) return {};
  return out;
}

}  // namespace

void PairsScreen(ui::Screen& screen, const stats::History& history, const stats::Window& window) {
  machine::Console& con = screen.pc.console;
  const std::vector<stats::Drawing> drawings = stats::WinningIn(history, stats::Resolve(window, history));
  // Both tables come from the same drawings. 39 numbers make 39 x 38 / 2 = 741 pairs and 39 x 38 x
  // 37 / 6 = 9,139 triples, the totals quoted in the note below.
  const stats::ComboTable tables[2] = {stats::Pairs(drawings), stats::Triples(drawings)};
  for (int t = 0; t < 2; ++t) {
    const stats::ComboTable& table = tables[t];
    TextScreen(
        screen, window,
        t == 0 ? "PAIRS: THE TEN MOST AND THE TEN LEAST FREQUENT" : "TRIPLES: THE TEN MOST AND THE TEN LEAST FREQUENT");
    screen.CenterText(3, "EXPECTED FOR EACH IN A FAIR DRAW: " + Fixed(table.expected, 1) + " OF " +
                             Grouped(table.drawings) + " DRAWINGS");
    At(con, 5, 5, "MOST FREQUENT  COUNT  AWAY");
    At(con, 5, 45, "LEAST FREQUENT COUNT  AWAY");
    ComboLines(con, 4, table.most);
    ComboLines(con, 44, table.least);
    screen.CenterText(17, "AWAY: HOW MANY STANDARD DEVIATIONS FROM THE EXPECTED COUNT. WITH " +
                              std::string(t == 0 ? "741 PAIRS" : "9,139 TRIPLES") + ",");
    screen.CenterText(18, "THE MOST AND LEAST OF THEM LIE FAR OUT BY CHANCE ALONE.");
    // Any two or three numbers: their own line, until Enter alone.
    con.SetBand(20, 23);
    for (;;) {
      const std::string reply =
          machine::ReadLine(con, screen.pc.keyboard, "TWO OR THREE NUMBERS (ENTER ALONE GOES ON)? ");
      if (reply.find_first_not_of(' ') == std::string::npos) break;
      const std::vector<int> asked = AskedNumbers(reply);
      if (asked.empty()) {
        con.PrintLine("TWO OR THREE DIFFERENT NUMBERS FROM 1 TO 39, SUCH AS 3-14.");
        continue;
      }
      // Counted from the drawings and not looked up in the table shown, so a triple may be asked
      // for on the pairs page and combinations outside the ten listed work too.
      const stats::Combo c = stats::ComboOf(drawings, asked);
      con.PrintLine("CAME UP TOGETHER " + Grouped(c.count) + " TIMES, EXPECTED " + Fixed(c.expected, 1) + ", " +
                    Signed(c.deviations, 1) + " STANDARD DEVIATIONS");
    }
    con.ResetBand();
  }
}

namespace {

// One shape: its categories as rows of observed and expected with a bar of each.
void ShapeRows(machine::Console& con, int row, const stats::Shape& s, long drawings) {
  // Starting at 1 avoids dividing by zero when nothing was observed or expected. The largest
  // figure of either kind sets the scale, so the longest bar is 28 characters.
  double most = 1;
  for (const stats::Category& c : s.categories) most = std::max({most, static_cast<double>(c.observed), c.expected});
  for (const stats::Category& c : s.categories) {
    const int bar = static_cast<int>(std::lround(28 * static_cast<double>(c.observed) / most));
    const int want = static_cast<int>(std::lround(28 * c.expected / most));
    // Wide enough for the bar and the mark. With most at 200, 100 observed and 150 expected give a
    // bar of 14 and a mark in the 21st place.
    std::string picture(static_cast<std::size_t>(std::max(bar, want) + 1), ' ');
    for (int k = 0; k < bar; ++k) picture[static_cast<std::size_t>(k)] = static_cast<char>(219);
    // Written after the bar, so the mark stays visible when it falls inside it. An expected length
    // of 0 puts it in the first place.
    picture[static_cast<std::size_t>(std::max(0, want - (want > 0 ? 1 : 0)))] = '|';
    At(con, row++, 2,
       Padded(c.label, 11) + Padded(Grouped(c.observed), 7) + Padded(Fixed(c.expected, 1), 9) + "  " + picture);
  }
  (void)drawings;
}

}  // namespace

void ShapesScreen(ui::Screen& screen, const stats::History& history, const stats::Window& window) {
  machine::Console& con = screen.pc.console;
  const stats::Shapes s = stats::ShapesOf(stats::WinningIn(history, stats::Resolve(window, history)));
  struct Page {
    const char* title;
    const stats::Shape* shape;
    const char* mean;
  };
  // The pages point into s, which therefore has to live until the loop ends. Rows start at 5 and
  // the mean is printed on row 18, so a shape has room for 13 categories.
  const Page pages[] = {
      {"THE SUM OF THE FIVE NUMBERS (FAIR: MEAN 100, STANDARD DEVIATION 23.8)", &s.sum, "MEAN SUM"},
      {"HOW MANY OF THE FIVE ARE ODD (20 OF THE 39 ARE)", &s.odd, "MEAN ODD"},
      {"HOW MANY ARE LOW (1-19); THE OTHERS ARE HIGH (20-39)", &s.low, "MEAN LOW"},
      {"NEIGHBOURS: PAIRS n, n+1 IN ONE DRAWING (NONE IN 56.4% OF FAIR DRAWINGS)", &s.neighbours, "MEAN PAIRS"},
  };
  for (const Page& p : pages) {
    TextScreen(screen, window, p.title);
    At(con, 4, 2, "           COUNT  EXPECTED  (BARS: COUNT; | EXPECTED)");
    ShapeRows(con, 5, *p.shape, s.drawings);
    screen.CenterText(18, std::string(p.mean) + " " + Fixed(p.shape->mean, 3) + ", FAIR " +
                              Fixed(p.shape->expected_mean, 3) + ", OVER " + Grouped(s.drawings) + " DRAWINGS");
    // Without a degree of freedom there is no chi-square figure to show; the verdict line is
    // printed either way.
    if (p.shape->test.degrees_of_freedom >= 1) {
      screen.CenterText(20, "CHI-SQUARE " + Fixed(p.shape->test.statistic, 2) + " WITH " +
                                std::to_string(p.shape->test.degrees_of_freedom) +
                                " DEGREES OF FREEDOM,  p = " + stats::PText(p.shape->test.p_value));
    }
    screen.CenterText(21, stats::Verdict(p.shape->test));
    screen.CenterText(23, "PRESS ANY KEY FOR THE NEXT");
    screen.GetKey();
  }
}

}  // namespace korvanda::reports
