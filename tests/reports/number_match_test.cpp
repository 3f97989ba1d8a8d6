/*
 * Drives the number match report with keys and reads its screens. A pick is typed, or taken from
 * the winning list by a bare Enter; then come the listing, a wait at its end, the summary and a
 * prompt that leads to the next pick. Each wait uses up one key, so the number of x keys in a test
 * decides which screen it sees. Match gives true when the report is still waiting after the last
 * key and false when it has returned.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/reports/report_rig.h"

namespace korvanda {
namespace {

using testing::kYellowOnBrown;
using testing::kYellowOnCyan;
using testing::Laid;
using testing::ReportRig;

const std::string kBlank(80, ' ');

// The default drawings, newest first, share five, one, two and no numbers with the pick
// 5-12-19-25-33 that several tests type.
struct MatchRig : ReportRig {
  MatchRig() {
    drawings = {"01/07/98 5 12 19 25 33", "01/03/98 1 2 3 4 5", "12/31/97 3 12 19 27 35", "12/27/97 6 7 8 9 10"};
  }
  // Queues keys ahead of the run, for tests whose number of keys is worked out and cannot be
  // written as a fixed list. Such tests then call Match with no keys of its own.
  void Type(const std::vector<std::string>& keys) {
    for (const std::string& k : keys) h.Keys({k});
  }
  // Whether each cell of a text at (row, col) is highlighted, as a string of 'c' and '.'.
  std::string Highlights(int row, int col, int count) const {
    std::string out;
    for (int c = col; c < col + count; ++c) out.push_back(h.At(row, c).attr == kYellowOnCyan ? 'c' : '.');
    return out;
  }
};

TEST(TestNumberMatch, ListsTwoDrawingsToARowWithSharedNumbersHighlighted) {
  MatchRig rig;
  ASSERT_TRUE(rig.Match({"5-12-19-25-33", "Enter"}));
  EXPECT_EQ(rig.h.Row(2), Laid({{24, "Past Velor Drova Winning Numbers"}}));
  EXPECT_EQ(rig.h.Row(3), Laid({{10, "01/07/98 5 12 19 25 33 "}, {40, "01/03/98 1 2 3 4 5 "}}));
  EXPECT_EQ(rig.h.Row(4), Laid({{10, "12/31/97 3 12 19 27 35 "}, {40, "12/27/97 6 7 8 9 10 "}}));
  EXPECT_EQ(rig.Highlights(3, 10, 23), ".........c.cc.cc.cc.cc.");
  // Numbers are compared whole: only the 5 lights up here, and the 1 does not, although the pick
  // holds 12 and 19.
  EXPECT_EQ(rig.Highlights(3, 40, 19), ".................c.");
  EXPECT_EQ(rig.Highlights(4, 10, 23), "...........cc.cc.......");
  EXPECT_EQ(rig.Highlights(4, 40, 20), std::string(20, '.'));
  for (int row = 5; row <= 24; ++row) EXPECT_EQ(rig.h.Row(row), kBlank) << row;
  EXPECT_EQ(rig.h.Row(25), Laid({{1, "Your test number is 5 12 19 25 33 "}, {45, "Press any key to scroll screen."}}));
  // The label takes 20 columns and the pick 14. Here the blanks between the numbers are
  // highlighted too, unlike in the listing.
  EXPECT_EQ(rig.Highlights(25, 1, 36), std::string(20, '.') + std::string(14, 'c') + "..");
  EXPECT_EQ(rig.loads, 1);
}

TEST(TestNumberMatch, SummaryCountsTheDrawingsSharingOneToFiveNumbers) {
  MatchRig rig;
  ASSERT_TRUE(rig.Match({"5-12-19-25-33", "Enter", "x"}));
  for (int row : {3, 4, 5, 6, 7, 9, 15, 17, 19, 20, 21, 22, 23, 24, 25}) EXPECT_EQ(rig.h.Row(row), kBlank) << row;
  EXPECT_EQ(rig.h.Row(8), Laid({{1, " TEST NUMBER is 5 12 19 25 33   that won on 01/07/98 HAD:"}}));
  // A typed pick carries two trailing blanks, so the highlight covers 15 columns for 13 visible
  // characters.
  EXPECT_EQ(rig.Highlights(8, 1, 60), std::string(16, '.') + std::string(15, 'c') + std::string(29, '.'));
  EXPECT_EQ(rig.h.Row(10), Laid({{1, " 1 OF THE DIGIT NUMBERS MATCH IN   1 OF THE WINNING NUMBERS."}}));
  EXPECT_EQ(rig.h.Row(11), Laid({{1, " 2 OF THE DIGIT NUMBERS MATCH IN   1 OF THE WINNING NUMBERS."}}));
  EXPECT_EQ(rig.h.Row(12), Laid({{1, " 3 OF THE DIGIT NUMBERS MATCH IN   0 OF THE WINNING NUMBERS."}}));
  EXPECT_EQ(rig.h.Row(13), Laid({{1, " 4 OF THE DIGIT NUMBERS MATCH IN   0 OF THE WINNING NUMBERS."}}));
  EXPECT_EQ(rig.h.Row(14), Laid({{1, " 5 OF THE DIGIT NUMBERS MATCH IN   1 OF THE WINNING NUMBERS."}}));
  EXPECT_EQ(rig.h.Row(16), Laid({{1, " Last UpDate of Data Files was 01/07/98"}}));
  EXPECT_EQ(rig.h.Row(18), Laid({{1, " Press any key to continue."}}));
  EXPECT_EQ(rig.h.Row(2), Laid({{24, "Past Velor Drova Winning Numbers"}}));
  EXPECT_EQ(rig.h.sound.lines().size(), 1u);
}

TEST(TestNumberMatch, WithoutADrawingSharingExactlyOneNumberThereIsNoSummary) {
  MatchRig rig;
  // This pick shares two numbers with the first drawing and four with the third, but exactly one
  // with none. The key after the listing therefore leads directly to the prompt, without a beep.
  ASSERT_TRUE(rig.Match({"12-19-27-35-39", "Enter", "x"}));
  EXPECT_TRUE(rig.h.sound.lines().empty());
  for (int row = 3; row <= 25; ++row) {
    EXPECT_EQ(rig.h.Row(row),
              row == 10 ? Laid({{1, "Press any key to continue or Esc to return to Main Menu. "}}) : kBlank)
        << row;
  }
}

TEST(TestNumberMatch, SeveralCompleteMatchesNameTheOldest) {
  MatchRig rig;
  // The same five numbers in another order still make a complete match. The list runs from newest
  // to oldest, so this last entry is the one whose date must be shown.
  rig.drawings.push_back("06/01/97 33 25 19 12 5");
  ASSERT_TRUE(rig.Match({"5-12-19-25-33", "Enter", "x"}));
  EXPECT_EQ(rig.h.Text(8, 32, 21), " that won on 06/01/97");
  EXPECT_EQ(rig.h.Text(14, 34, 3), "  2");
}

TEST(TestNumberMatch, EnterTakesEachDrawingInTurnAndEndsPastTheLast) {
  // Runs a fresh report over two drawings and hands back the rig, so that the screen can be read
  // after the run.
  auto after = [](std::initializer_list<std::string_view> keys, bool* waiting) {
    auto rig = std::make_unique<MatchRig>();
    rig->drawings = {"01/07/98 5 12 19 25 33", "01/03/98 1 2 3 4 5"};
    *waiting = rig->Match(keys);
    return rig;
  };
  bool waiting = false;
  // Enter picks the newest drawing, and the x passes the wait at the end of the listing to reach
  // the summary.
  auto rig = after({"Enter", "x"}, &waiting);
  ASSERT_TRUE(waiting);
  // The drawing matches itself: counted under 5, with its date.
  EXPECT_EQ(rig->h.Row(8), Laid({{1, " TEST NUMBER is  5 12 19 25 33 that won on 01/07/98 HAD:"}}));
  EXPECT_EQ(rig->h.Text(14, 34, 3), "  1");
  // The other drawing holds the 5 of this pick, so it counts under one shared number.
  EXPECT_EQ(rig->h.Text(10, 34, 3), "  1");
  // The three x keys pass the end of the listing, the summary and the prompt. The next Enter then
  // picks the second drawing.
  rig = after({"Enter", "x", "x", "x", "Enter"}, &waiting);
  ASSERT_TRUE(waiting);
  EXPECT_EQ(rig->h.Row(25), Laid({{1, "Your test number is 1 2 3 4 5 "}, {45, "Press any key to scroll screen."}}));
  // Two picks in a row: the second counts only its own listing.
  rig = after({"Enter", "x", "x", "x", "Enter", "x"}, &waiting);
  EXPECT_EQ(rig->h.Text(10, 34, 3), "  1");
  // Counts carried over from the first pick would give 2 in both places.
  EXPECT_EQ(rig->h.Text(14, 34, 3), "  1");
  EXPECT_EQ(rig->h.Text(8, 27, 21), " that won on 01/03/98");
  // Past the last drawing Enter leaves, the screen cleared.
  rig = after({"Enter", "x", "x", "x", "Enter", "x", "x", "x", "Enter"}, &waiting);
  EXPECT_FALSE(waiting);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(rig->h.Row(row), kBlank) << row;
  // The report narrows the scrolling band while it runs and must give back the whole screen when
  // it leaves.
  EXPECT_EQ(rig->pc().console.band_top(), 1);
  EXPECT_EQ(rig->pc().console.band_bottom(), 25);
  // The winning list is loaded once and serves all the picks of a run.
  EXPECT_EQ(rig->loads, 1);
}

TEST(TestNumberMatch, EscBetweenCyclesLeaves) {
  MatchRig rig;
  // The two x keys pass the listing and the summary, so Esc arrives at the prompt between cycles.
  ASSERT_FALSE(rig.Match({"1-2-3-4-5", "Enter", "x", "x", "Esc"}));
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(rig.h.Row(row), kBlank) << row;
  EXPECT_EQ(rig.h.At(12, 40).attr, kYellowOnBrown);
}

// Only the first number changes, running from 1 to 35, and the other four stay at 36 to 39. The
// pick 1-2-3-4-5 thus shares one number with the first five drawings of every 35 and none with the
// rest. Dates come round again after 84 drawings, so they identify a drawing only within a shorter
// stretch.
std::vector<std::string> ManyDrawings(int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) {
    char date[16];
    std::snprintf(date, sizeof date, "%02d/%02d/%02d", 1 + i % 12, 1 + i % 28, (90 + i / 336) % 100);
    out.push_back(std::string(date) + " " + std::to_string(1 + i % 35) + " 36 37 38 39");
  }
  return out;
}

// The listing fills rows 3 to 24, 22 rows of two drawings, which makes 44 to a page.
TEST(TestNumberMatch, APageOfFortyFourDrawingsWaitsBeforeScrolling) {
  auto after = [](int drawings, int keys_after_entry, bool* waiting) {
    auto rig = std::make_unique<MatchRig>();
    rig->drawings = ManyDrawings(drawings);
    rig->Type({"1-2-3-4-5", "Enter"});
    rig->Type(std::vector<std::string>(static_cast<std::size_t>(keys_after_entry), "x"));
    *waiting = rig->Match({});
    return rig;
  };
  bool waiting = false;
  auto rig = after(45, 0, &waiting);
  ASSERT_TRUE(waiting);
  EXPECT_EQ(rig->h.Text(3, 10, 9), rig->drawings[0].substr(0, 9));
  EXPECT_EQ(rig->h.Text(24, 40, 9), rig->drawings[43].substr(0, 9));
  rig = after(45, 1, &waiting);
  ASSERT_TRUE(waiting);
  // The 45th scrolled the band by one row; row 2 keeps its title.
  EXPECT_EQ(rig->h.Row(2), Laid({{24, "Past Velor Drova Winning Numbers"}}));
  // Scrolling by one row takes off drawings 0 and 1, so the top row now starts with drawing 2.
  EXPECT_EQ(rig->h.Text(3, 10, 9), rig->drawings[2].substr(0, 9));
  EXPECT_EQ(rig->h.Text(24, 10, 9), rig->drawings[44].substr(0, 9));
  EXPECT_EQ(rig->h.Text(24, 40, 9), std::string(9, ' '));
  EXPECT_EQ(rig->h.Text(25, 45, 31), "Press any key to scroll screen.");

  // Exactly 44: the page wait and the end-of-listing wait come one after the other.
  rig = after(44, 1, &waiting);
  ASSERT_TRUE(waiting);
  // The move to the next drawing's place, the end of the list, scrolled one row.
  EXPECT_EQ(rig->h.Text(25, 45, 31), "Press any key to scroll screen.");
  EXPECT_EQ(rig->h.Text(23, 40, 9), rig->drawings[43].substr(0, 9));
  EXPECT_EQ(rig->h.Row(24), kBlank);
  rig = after(44, 2, &waiting);
  ASSERT_TRUE(waiting);
  // The second key passes the wait at the end of the listing, and the message in row 25 goes with
  // it.
  EXPECT_EQ(rig->h.Row(25), kBlank);
}

TEST(TestNumberMatch, TheFiveCountsShareOneWidthThatHoldsTheWidest) {
  MatchRig rig;
  rig.drawings = ManyDrawings(1000);
  rig.Type({"1-2-3-4-5", "Enter"});
  // One key for each of the 22 full pages and one for the end of the listing, so the run stops at
  // the summary.
  rig.Type(std::vector<std::string>(1000 / 44 + 1, "x"));
  ASSERT_TRUE(rig.Match({}));
  // Each drawing shares one of 1 to 35 with the pick, five in 35 of them share one.
  const int sharing_one = 1000 / 35 * 5 + std::min(1000 % 35, 5);
  // 1000 drawings make 28 whole rounds of 35 with five hits each, and the 20 left over hold five
  // more: 145.
  EXPECT_EQ(rig.h.Text(10, 34, 3), std::to_string(sharing_one));

  struct Case {
    int sharing_one, sharing_two;
    std::string_view one, two, five;  // rows 10, 11 and 14 from column 33
  };
  // The width is at least three digits and grows with the largest count. At 1000 all the counts
  // take four columns, so a zero gets one more blank in front than it does at 999.
  const Case cases[] = {
      {999, 0, " 999 OF", "   0 OF", "   0 OF"},
      {1000, 0, " 1000 OF", "    0 OF", "    0 OF"},
      {1000, 12, " 1000 OF", "   12 OF", "    0 OF"},
      {10000, 1, " 10000 OF", "     1 OF", "     0 OF"},
  };
  for (const Case& c : cases) {
    MatchRig all;
    all.drawings = std::vector<std::string>(static_cast<std::size_t>(c.sharing_one), "01/07/98 1 36 37 38 39");
    all.drawings.insert(all.drawings.end(), static_cast<std::size_t>(c.sharing_two), "01/03/98 1 2 37 38 39");
    all.Type({"1-2-3-4-5", "Enter"});
    // The sum also holds for a last page that is exactly full: 1012 drawings make 23 pages, and
    // the end of the listing still waits for a key of its own, 24 in all.
    all.Type(std::vector<std::string>(static_cast<std::size_t>((c.sharing_one + c.sharing_two) / 44 + 1), "x"));
    ASSERT_TRUE(all.Match({}));
    for (const auto& [row, want] : {std::pair{10, c.one}, {11, c.two}, {14, c.five}}) {
      EXPECT_EQ(all.h.Text(row, 33, static_cast<int>(want.size())), want) << c.sharing_one << " row " << row;
      // The words after the count move right as the width grows, so their column is worked out
      // from the expected text.
      EXPECT_EQ(all.h.Text(row, 33 + static_cast<int>(want.size()), 21), " THE WINNING NUMBERS.") << row;
    }
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(all.h.Row(row).find('%'), std::string::npos) << row;
  }
}

TEST(TestNumberMatch, EscAtAPageWaitGoesStraightToTheSummaryOfTheWholeHistory) {
  // 100 drawings: pages end after 44 and 88. Esc at the first wait must
  // count all 100, as running to the end does.
  auto run = [](std::vector<std::string> keys_after_entry, bool* waiting) {
    auto rig = std::make_unique<MatchRig>();
    rig->drawings = ManyDrawings(100);
    // This complete match is on the second page, not yet listed when Esc is pressed at the first
    // wait. Its date and count in the summary prove that the rest of the history was still read.
    // Drawing 50 shared no number before, so the count for one stays at 15.
    rig->drawings[50] = "06/01/97 1 2 3 4 5";
    rig->Type({"1-2-3-4-5", "Enter"});
    rig->Type(keys_after_entry);
    *waiting = rig->Match({});
    return rig;
  };
  bool waiting = false;
  // Three keys pass the waits after 44 and 88 drawings and the one at the end of the listing.
  const auto to_end = run({"x", "x", "x"}, &waiting);
  ASSERT_TRUE(waiting);
  // A single Esc replaces those three keys and must lead to the same screen, row for row.
  const auto escaped = run({"Esc"}, &waiting);
  ASSERT_TRUE(waiting);
  EXPECT_EQ(escaped->h.Row(8), Laid({{1, " TEST NUMBER is 1 2 3 4 5   that won on 06/01/97 HAD:"}}));
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(escaped->h.Row(row), to_end->h.Row(row)) << row;
  EXPECT_EQ(escaped->h.Text(10, 33, 4), "  15");  // 1 to 5 among 1 to 35: five in 35
  EXPECT_EQ(escaped->h.Text(14, 33, 4), "   1");
  EXPECT_EQ(escaped->h.sound.lines().size(), 1u);  // the summary's beep
  // The between-cycles prompt then works as before; Esc there leaves.
  const auto prompt = run({"Esc", "x"}, &waiting);
  ASSERT_TRUE(waiting);
  EXPECT_EQ(prompt->h.Row(10), Laid({{1, "Press any key to continue or Esc to return to Main Menu. "}}));
  run({"Esc", "x", "Esc"}, &waiting);
  EXPECT_FALSE(waiting);
  // Any other key at a page wait only shows the next page.
  const auto next = run({"y"}, &waiting);
  ASSERT_TRUE(waiting);
  EXPECT_EQ(next->h.Text(24, 10, 8), "03/03/90");  // drawing 86, the last row of the second page
}

TEST(TestNumberMatch, OddWinningLinesNeverReadOutsideAPlace) {
  MatchRig rig;
  // The lines cover a repeated number, a letter joined to a number, a date without numbers, an
  // entry shorter than a date and a drawing with only two numbers.
  rig.drawings = {"01/07/98 1 2 3 4 5 1", "01/03/98 x3 1", "01/01/98", "12/3", "12/31/97 7 8"};
  ASSERT_TRUE(rig.Match({"1-2-3-4-5", "Enter", "x"}));
  // Six shared numbers: the date is kept, but no count 1 to 5 takes the drawing.
  EXPECT_EQ(rig.h.Row(8), Laid({{1, " TEST NUMBER is 1 2 3 4 5   that won on 01/07/98 HAD:"}}));
  // Only the second drawing counts here, through its 1; "x3" is not taken for a 3.
  EXPECT_EQ(rig.h.Text(10, 34, 3), "  1");
  EXPECT_EQ(rig.h.Text(14, 34, 3), "  0");

  MatchRig listed;
  listed.drawings = rig.drawings;
  ASSERT_TRUE(listed.Match({"1-2-3-4-5", "Enter"}));
  EXPECT_EQ(listed.h.Row(3), Laid({{10, "01/07/98 1 2 3 4 5 1 "}, {40, "01/03/98 x3 1 "}}));
  // Entries without numbers are printed as they stand and still take their place in the row.
  EXPECT_EQ(listed.h.Row(4), Laid({{10, "01/01/98"}, {40, "12/3"}}));
  EXPECT_EQ(listed.h.Row(5), Laid({{10, "12/31/97 7 8 "}}));

  // A pick from a line of many numbers keeps ten of them.
  MatchRig wide;
  wide.drawings = {"01/07/98 1 2 3 4 5 6 7 8 9 10 11 12"};
  ASSERT_TRUE(wide.Match({"Enter"}));
  // The message starts at column 45. The label takes 20 of the columns before it and the pick the
  // other 24, which end after the 11.
  EXPECT_EQ(wide.h.Row(25),
            Laid({{1, "Your test number is 1 2 3 4 5 6 7 8 9 10 11 "}, {45, "Press any key to scroll screen."}}));
  // The listing prints all twelve numbers. They run past column 40, which is free because no
  // second drawing shares the row.
  EXPECT_EQ(wide.h.Text(3, 10, 37), "01/07/98 1 2 3 4 5 6 7 8 9 10 11 12  ");
}

}  // namespace
}  // namespace korvanda
