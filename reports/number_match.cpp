// One cycle: the pick, the pick line on row 25, the listing in the band of
// rows 3 to 24 (a key after every page of 44 drawings; Esc there stops the
// showing but not the counting), then the summary in rows 8 to 20 when any
// drawing shared exactly one number, then the prompt.
#include "reports/number_match.h"

#include <string>
#include <vector>

#include "data/text_pieces.h"
#include "reports/number_entry.h"
#include "ui/colours.h"

namespace korvanda::reports {

namespace {

using ui::colour::kPickBg;
using ui::colour::kTextBg;
using ui::colour::kTextFg;

constexpr long kPageDrawings = 44;

// Number texts of a pick or a drawing: the skipped characters separate, any
// other character starts a number and a following digit joins it.
std::vector<std::string_view> ReadNumbers(std::string_view text, std::string_view skipped) {
  std::vector<std::string_view> numbers;
  data::ForEachNumberPiece(text, data::SeparatedBy{skipped}, [&numbers](std::string_view number) {
    numbers.push_back(number);
    return true;
  });
  return numbers;
}

struct Cycle {
  std::string pick;
  std::array<std::string, 10> pick_numbers{};  // 1 to 10 in slots 0 to 9
  std::array<long, 6> histogram{};             // MatchHistogram, 1 to 5
  std::string won_date;
};

// Whether a drawing's number is one of pick numbers 1 to 5.
bool Matches(const Cycle& cycle, std::string_view number) {
  for (std::size_t p = 0; p < 5; ++p) {
    if (cycle.pick_numbers[p] == number) return true;
  }
  return false;
}

std::string_view DrawingNumbers(std::string_view entry) {
  return entry.size() > 9 ? entry.substr(9) : std::string_view{};
}

// Counts what a drawing shares with the pick; shown, when given a console,
// at its cursor with the shared numbers highlighted.
void MatchDrawing(machine::Console* con, std::string_view entry, Cycle& cycle) {
  if (con) {
    con->SetColors(kTextFg, kTextBg);
    con->Print(entry.substr(0, 9));
  }
  int matches = 0;
  for (const std::string_view number : ReadNumbers(DrawingNumbers(entry), " ")) {
    const bool matched = Matches(cycle, number);
    if (matched && ++matches == 5) cycle.won_date = std::string(EntryDate(entry));
    if (con) {
      con->SetColors(kTextFg, matched ? kPickBg : kTextBg);
      con->Print(number);
      con->SetColors(kTextFg, kTextBg);
      con->Print(" ");
    }
  }
  if (matches >= 1 && matches <= 5) ++cycle.histogram[static_cast<std::size_t>(matches)];
}

// The pick line on row 25, keeping the pick's numbers.
void PickLine(machine::Console& con, Cycle& cycle) {
  con.Locate(25, 1);
  con.Print("Your test number is ");
  const std::vector<std::string_view> picked = ReadNumbers(cycle.pick, "- ");
  for (std::size_t i = 0; i < picked.size(); ++i) {
    // Ten places; numbers beyond them are shown but not kept.
    if (i < cycle.pick_numbers.size()) cycle.pick_numbers[i] = std::string(picked[i]);
    con.SetColors(kTextFg, kPickBg);
    con.Print(std::string(picked[i]) + " ");
  }
  con.SetColors(kTextFg, kTextBg);
}

// Every drawing, two to a row, a key after each page. Esc at a page wait
// ends the showing; the rest of the list is still counted, so the summary
// is the same as at the end. False when it ended so.
bool Listing(ui::Screen& screen, const data::WinningData& winning, Cycle& cycle) {
  machine::Console& con = screen.pc.console;
  con.Locate(25, 45);
  con.PrintLine("Press any key to scroll screen.");
  con.SetBand(3, 24);
  for (long j = 0;; ++j) {
    con.Tab(j % 2 == 0 ? 10 : 40);
    const std::string_view entry = Entry(winning, j);
    if (entry.empty()) return true;
    MatchDrawing(&con, entry, cycle);
    if ((j + 1) % kPageDrawings == 0) {
      screen.GetKey();
      if (ui::KeyIsEsc(screen.state.key_text)) {
        for (long k = j + 1; !Entry(winning, k).empty(); ++k) MatchDrawing(nullptr, Entry(winning, k), cycle);
        return false;
      }
    }
  }
}

void Summary(ui::Screen& screen, const data::WinningData& winning, const Cycle& cycle) {
  machine::Console& con = screen.pc.console;
  con.Cls();
  con.SetBand(8, 20);
  con.Print(" TEST NUMBER is ");
  con.SetColors(kTextFg, kPickBg);
  con.Print(cycle.pick);
  con.SetColors(kTextFg, kTextBg);
  if (!cycle.won_date.empty()) con.Print(" that won on " + cycle.won_date);
  con.PrintLine(" HAD:");
  con.PrintLine();
  // The five counts share one width, three characters or the widest count's.
  const int width = FieldWidth(std::span<const long>(cycle.histogram).subspan(1), 3);
  for (int k = 1; k <= 5; ++k) {
    con.PrintLine(SignedNumber(k) + "OF THE DIGIT NUMBERS MATCH IN " +
                  RightAligned(cycle.histogram[static_cast<std::size_t>(k)], width) + " OF THE WINNING NUMBERS.");
  }
  con.PrintLine();
  con.PrintLine(" " + winning.update_line);
  con.PrintLine();
  con.Print(" Press any key to continue.");
  screen.pc.sound.Beep();
  screen.WaitForKey();
}

}  // namespace

void TestNumberMatch(ui::Screen& screen, data::DrawingStore& store) {
  machine::Console& con = screen.pc.console;
  con.SetColors(kTextFg, kTextBg);
  con.Cls();
  screen.CenterText(2, "Past Velor Drova Winning Numbers");
  const data::WinningData& winning = store.ReloadWinning();

  long position = 0;
  Cycle cycle;
  for (;;) {
    cycle.pick_numbers = {};
    con.SetBand(10, 12);
    con.Cls();
    const std::optional<std::string> typed = EnterFiveNumbers(screen);
    if (!typed) break;  // Esc on an empty prompt
    bool enter_mode = false;
    if (!typed->empty()) {
      cycle.pick = *typed;
    } else {
      const std::string_view entry = Entry(winning, position);
      if (EntryDate(entry).empty()) break;  // past the last drawing
      cycle.pick = std::string(EntryNumbers(entry));
      enter_mode = true;
    }

    PickLine(con, cycle);
    con.Cls();

    // Esc at a page wait goes straight on to the summary.
    if (Listing(screen, winning, cycle)) screen.WaitForKey();
    con.Locate(25, 1);
    con.Print(std::string(79, ' '));

    if (cycle.histogram[1] != 0) Summary(screen, winning, cycle);

    con.Cls();
    con.SetBand(10, 12);
    con.Print("Press any key to continue or Esc to return to Main Menu. ");
    if (enter_mode) ++position;
    screen.GetKey();
    if (ui::KeyIsEsc(screen.state.key_text)) break;
    cycle.won_date.clear();
    cycle.histogram = {};
  }
  con.ResetBand();
  con.Cls();
}

}  // namespace korvanda::reports
