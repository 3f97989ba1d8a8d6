// Whole screens of the reports compared with saved dumps (characters and
// attributes); tests/support/golden.h says how to rewrite them.
#include <gtest/gtest.h>

#include "machine/replay.h"
#include "tests/reports/report_rig.h"
#include "tests/support/golden.h"

namespace korvanda {
namespace {

using testing::ReportRig;

void ExpectGolden(const ReportRig& rig, const std::string& name) {
  testing::ExpectGolden(std::string(KORVANDA_REPORTS_GOLDEN) + "/" + name + ".txt",
                        machine::DumpScreen(rig.h.pc.display));
}

// Builds the same list on each run, beginning "12/28/97 1 8 17 23 31" and "11/27/97 2 11 22 30
// 33". The five columns take their values from separate ranges (1 to 7, 8 to 16, 17 to 22, 23 to
// 30, 31 to 39), so the numbers of a line are different and ascending.
std::vector<std::string> Drawings(int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) {
    char line[40];
    std::snprintf(line, sizeof line, "%02d/%02d/%02d %d %d %d %d %d", 12 - i % 12, 28 - i % 28, 97 - i / 100, 1 + i % 7,
                  8 + (i * 3) % 9, 17 + (i * 5) % 6, 23 + (i * 7) % 8, 31 + (i * 11) % 9);
    out.push_back(line);
  }
  return out;
}

TEST(Golden, Chart) {
  ReportRig rig;
  rig.TallyScreen("BALL SET B - WINNING NUMBERS");
  // Counts stay within 0 to 22, with 100 added at multiples of 5: 1 gets 14 and 5 gets 101. Number
  // 13 is then forced to zero.
  for (int n = 1; n <= 39; ++n) rig.tally[n] = static_cast<std::int16_t>((n * 37) % 23 + (n % 5 == 0 ? 100 : 0));
  rig.tally[13] = 0;
  ASSERT_TRUE(rig.Chart({}));
  ExpectGolden(rig, "chart");
}

TEST(Golden, Graph) {
  ReportRig rig;
  rig.drawings = Drawings(30);
  rig.TallyScreen("ALL WINNING NUMBERS");
  // A rough bell: counts near the middle of the range are the most common.
  for (int n = 1; n <= 39; ++n) rig.tally[n] = static_cast<std::int16_t>(40 + ((n * 17) % 13) * ((n * 7) % 5));
  ASSERT_TRUE(rig.Graph({"3-12-19-27-35", "Enter"}));
  ExpectGolden(rig, "graph_typed");
  // The second rig reuses the drawings and counts, so only the way of choosing differs: Enter
  // alone turns to the list instead of a typed pick.
  ReportRig listed;
  listed.drawings = rig.drawings;
  listed.tally = rig.tally;
  listed.TallyScreen("ALL WINNING NUMBERS");
  ASSERT_TRUE(listed.Graph({"Enter", "x", "x", "Enter"}));
  ExpectGolden(listed, "graph_second_drawing");
}

TEST(Golden, MatchPageAndSummary) {
  ReportRig rig;
  rig.drawings = Drawings(50);
  ASSERT_TRUE(rig.Match({"1-9-17-23-31", "Enter"}));
  ExpectGolden(rig, "match_page");
  ReportRig summary;
  summary.drawings = rig.drawings;
  // The same pick over the same drawings; the two further keys carry the report on from the page
  // to its summary.
  ASSERT_TRUE(summary.Match({"1-9-17-23-31", "Enter", "x", "x"}));
  ExpectGolden(summary, "match_summary");
}

}  // namespace
}  // namespace korvanda
