// One cycle: the pick, the pick line on row 25, the listing in the band of
// rows 3 to 24 (a key after every page of 44 drawings), then the summary in
// rows 8 to 20 when any drawing shared exactly one number, then the prompt.
#include "reports/number_match.h"

#include <string>
#include <vector>

#include "reports/number_entry.h"

namespace korvanda::reports {

namespace {

constexpr int kFg = 14;
constexpr int kBg = 6;
constexpr int kPickBg = 3;
constexpr long kPageDrawings = 44;

// Number texts of a pick or a drawing: the skipped characters separate, any
// other character starts a number and a following digit joins it.
std::vector<std::string> ReadNumbers(std::string_view text, std::string_view skipped) {
  std::vector<std::string> numbers;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (skipped.find(text[i]) != std::string_view::npos) continue;
    std::string number(1, text[i]);
    if (i + 1 < text.size() && IsDigit(text[i + 1])) number.push_back(text[++i]);
    numbers.push_back(std::move(number));
  }
  return numbers;
}

struct Cycle {
  std::string pick;
  std::array<std::string, 10> pick_numbers{};  // 1 to 10 in slots 0 to 9
  std::array<long, 6> histogram{};             // MatchHistogram, 1 to 5
  std::string won_date;
};

// Prints one drawing at the cursor and counts what it shares with the pick.
void ListDrawing(platform::Console& con, std::string_view entry, Cycle& cycle) {
  con.SetColors(kFg, kBg);
  con.Print(entry.substr(0, 9));
  int matches = 0;
  const std::string_view numbers = entry.size() > 9 ? entry.substr(9) : std::string_view{};
  for (const std::string& number : ReadNumbers(numbers, " ")) {
    bool matched = false;
    for (std::size_t p = 0; p < 5; ++p) {
      if (cycle.pick_numbers[p] == number) {
        matched = true;
        break;
      }
    }
    if (matched && ++matches == 5) cycle.won_date = std::string(EntryDate(entry));
    con.SetColors(kFg, matched ? kPickBg : kBg);
    con.Print(number);
    con.SetColors(kFg, kBg);
    con.Print(" ");
  }
  if (matches >= 1 && matches <= 5) ++cycle.histogram[static_cast<std::size_t>(matches)];
}

void Summary(ui::Screen& screen, const data::WinningData& winning, const Cycle& cycle) {
  platform::Console& con = screen.pc.console;
  con.Cls();
  con.SetBand(8, 20);
  con.Print(" TEST NUMBER is ");
  con.SetColors(kFg, kPickBg);
  con.Print(cycle.pick);
  con.SetColors(kFg, kBg);
  if (!cycle.won_date.empty()) con.Print(" that won on " + cycle.won_date);
  con.PrintLine(" HAD:");
  con.PrintLine();
  for (int k = 1; k <= 5; ++k) {
    con.PrintLine(SignedNumber(k) + "OF THE DIGIT NUMBERS MATCH IN " +
                  RightAligned(cycle.histogram[static_cast<std::size_t>(k)], 3) + " OF THE WINNING NUMBERS.");
  }
  con.PrintLine();
  con.PrintLine(" " + winning.update_line);
  con.PrintLine();
  con.Print(" Press any key to continue.");
  screen.pc.sound.Beep();
  screen.WaitForKey();
}

}  // namespace

void TestNumberMatch(ui::Screen& screen, data::WinningData& winning, const WinningLoader& load) {
  platform::Console& con = screen.pc.console;
  con.SetColors(kFg, kBg);
  con.Cls();
  screen.CenterText(2, "Past Velor Drova Winning Numbers");
  load(winning);

  long position = 0;
  Cycle cycle;
  for (;;) {
    cycle.pick_numbers = {};
    con.SetBand(10, 12);
    con.Cls();
    const std::string typed = EnterFiveNumbers(screen);
    bool enter_mode = false;
    if (!typed.empty()) {
      cycle.pick = typed;
    } else {
      const std::string_view entry = Entry(winning, position);
      if (EntryDate(entry).empty()) break;  // past the last drawing
      cycle.pick = std::string(EntryNumbers(entry));
      enter_mode = true;
    }

    con.Locate(25, 1);
    con.Print("Your test number is ");
    const std::vector<std::string> picked = ReadNumbers(cycle.pick, "- ");
    for (std::size_t i = 0; i < picked.size(); ++i) {
      // Ten places; numbers beyond them are shown but not kept.
      if (i < cycle.pick_numbers.size()) cycle.pick_numbers[i] = picked[i];
      con.SetColors(kFg, kPickBg);
      con.Print(picked[i] + " ");
    }
    con.SetColors(kFg, kBg);
    con.Cls();

    con.Locate(25, 45);
    con.PrintLine("Press any key to scroll screen.");
    con.SetBand(3, 24);
    for (long j = 0;; ++j) {
      con.Tab(j % 2 == 0 ? 10 : 40);
      const std::string_view entry = Entry(winning, j);
      if (entry.empty()) break;
      ListDrawing(con, entry, cycle);
      if ((j + 1) % kPageDrawings == 0) screen.WaitForKey();
    }
    screen.WaitForKey();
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
