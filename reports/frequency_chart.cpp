// The chart: the count table in four columns, then the ranking, then the
// rows of the five most and five least frequent numbers, then a key.
#include "reports/frequency_chart.h"

#include <array>
#include <string>
#include <utility>

#include "reports/report_common.h"

namespace korvanda::reports {

void RankByCount(const data::NumberTally& tally, Ranking& ranked) {
  for (std::size_t n = 1; n <= 39; ++n) {
    ranked.counts[n] = tally[n];
    ranked.numbers[n] = static_cast<std::int16_t>(tally[n] != 0 ? n : 0);
  }
  for (int gap = 19; gap > 0; gap /= 2) {
    for (int i = gap; i <= 38; ++i) {
      for (int j = i - gap + 1; j >= 1; j -= gap) {
        const auto a = static_cast<std::size_t>(j);
        const auto b = static_cast<std::size_t>(j + gap);
        if (ranked.counts[a] >= ranked.counts[b]) break;
        std::swap(ranked.counts[a], ranked.counts[b]);
        std::swap(ranked.numbers[a], ranked.numbers[b]);
      }
    }
  }
}

namespace {

// One ranked place at its column: "0" for a number that never came up.
void PrintPlace(machine::Console& con, int row, int col, int number) {
  con.Locate(row, col);
  if (number == 0) {
    con.Print("0");
  } else {
    con.PrintLine(SignedNumber(number));
  }
}

}  // namespace

void FrequencyChart(ui::Screen& screen, const data::NumberTally& tally, Ranking& ranked) {
  machine::Console& con = screen.pc.console;
  constexpr int kGroupColumns[4] = {10, 26, 42, 58};
  // Every count in one width, four characters or the widest count's; even
  // "-32768" keeps an entry within the 16 columns between groups.
  std::array<long, 39> counts{};
  for (std::size_t n = 1; n <= 39; ++n) counts[n - 1] = tally[n];
  const int width = FieldWidth(counts, 4);
  for (int n = 1; n <= 39; ++n) {
    const int group = (n - 1) / 10;
    con.Locate(3 + n - group * 10, kGroupColumns[group]);
    con.PrintLine(RightAligned(n, 2) + " = " + RightAligned(tally[static_cast<std::size_t>(n)], width));
  }

  RankByCount(tally, ranked);

  constexpr int kPlaceColumns[5] = {15, 25, 35, 45, 55};
  con.Locate(16, 15);
  con.PrintLine("THE FIVE NUMBERS THAT CAME UP MOST OFTEN ARE:");
  for (int k = 0; k < 5; ++k) PrintPlace(con, 17, kPlaceColumns[k], ranked.numbers[static_cast<std::size_t>(1 + k)]);
  con.Locate(19, 15);
  con.PrintLine("THE FIVE NUMBERS THAT CAME UP LEAST OFTEN ARE:");
  for (int k = 0; k < 5; ++k) PrintPlace(con, 20, kPlaceColumns[k], ranked.numbers[static_cast<std::size_t>(39 - k)]);

  con.Locate(1, 1);
  con.Print(std::string(20, ' '));
  con.Locate(22, 20);
  con.Print("PRESS ANY KEY TO RETURN TO MAIN MENU");
  screen.WaitForKey();
}

}  // namespace korvanda::reports
