// A report under test: a fresh headless PC with the shell state, a winning
// list fixture behind the store, a tally, and the screen the tally leaves.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/drawing_store_testing.h"
#include "machine/failure.h"
#include "reports/reports.h"
#include "tests/support/harness.h"

namespace korvanda::testing {

struct ReportRig {
  ReportRig() {
    screen.ScreenSetup();
    pc().console.SetColors(14, 6);
    pc().console.Cls();
  }

  machine::Pc& pc() { return h.pc; }

  // As the tally leaves it: title on row 2, row 10 blanked.
  void TallyScreen(std::string_view title = "ALL WINNING NUMBERS") {
    pc().console.SetColors(14, 6);
    pc().console.Cls();
    screen.CenterText(2, title);
    pc().console.Locate(10, 1);
    pc().console.Print(std::string(60, ' '));
  }

  // Each refill of the list takes drawings, as the winning-numbers file would.
  void Refill(data::WinningData& w) {
    ++loads;
    w.list = drawings;
    w.list.push_back("");
    w.count = static_cast<int>(drawings.size());
    w.update_line = "Last UpDate of Data Files was " + (drawings.empty() ? std::string() : drawings[0].substr(0, 8));
  }

  // Runs the report with the keys: true when it stopped at a key wait with
  // the keys used up, false when it returned.
  bool Run(const std::function<void()>& report, std::initializer_list<std::string_view> keys) {
    h.Keys(keys);
    try {
      report();
      return false;
    } catch (const machine::InputExhausted&) {
      return true;
    }
  }

  bool Chart(std::initializer_list<std::string_view> keys) {
    return Run([this] { reports::FrequencyChart(screen, tally, ranked); }, keys);
  }
  bool Graph(std::initializer_list<std::string_view> keys) {
    return Run([this] { reports::BellCurveGraph(screen, tally, ranked, store); }, keys);
  }
  bool Match(std::initializer_list<std::string_view> keys) {
    return Run([this] { reports::TestNumberMatch(screen, store); }, keys);
  }

  Harness h;
  ui::ProgramState state;
  ui::Screen screen{h.pc, state};
  data::NumberTally tally{};
  reports::Ranking ranked;
  std::vector<std::string> drawings;
  int loads = 0;
  data::DrawingStore store{h.pc.files, {.winning_list = [this](data::WinningData& w) { Refill(w); }}};
};

// A row of width blanks with each text placed from its column.
inline std::string Laid(std::initializer_list<std::pair<int, std::string_view>> texts, int width = 80) {
  std::string row(static_cast<std::size_t>(width), ' ');
  for (const auto& [col, text] : texts) row.replace(static_cast<std::size_t>(col - 1), text.size(), text);
  return row;
}

// Attribute bytes of the report colours.
constexpr std::uint8_t kYellowOnBrown = 0x6E;
constexpr std::uint8_t kYellowOnCyan = 0x3E;
constexpr std::uint8_t kYellowOnBlue = 0x1E;

}  // namespace korvanda::testing
