#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "data/drawings.h"
#include "data/drawing_store_testing.h"
#include "machine/failure.h"
#include "machine/textfile.h"
#include "tests/data/reference.h"
#include "tests/data/shipped_files.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"

namespace korvanda {
namespace {

using testing::ClassOf;

std::string Capitals(std::string_view text) {
  std::string s(text);
  data::ToCapitals(s);
  return s;
}

std::string BallSet(std::string_view pretest) { return data::BallSetText(Capitals(pretest)); }

// The table, and the reference's counts that must agree with it.
struct Counted {
  std::unique_ptr<data::DrawingCountTable> table = std::make_unique<data::DrawingCountTable>();
  int failure = 0;
  int Count(int m, int s, int k, int p, int n) const { return table->Count(m, s, k, p, n); }
  // Every non-zero cell as "m s k p n=count".
  std::vector<std::string> Cells() const {
    std::vector<std::string> out;
    for (int m = 1; m <= 3; ++m)
      for (int s = 1; s <= 9; ++s)
        for (int k = 0; k <= 5; ++k)
          for (int p = 1; p <= 5; ++p)
            for (int n = 1; n <= 39; ++n)
              if (const int c = Count(m, s, k, p, n))
                out.push_back(std::to_string(m) + " " + std::to_string(s) + " " + std::to_string(k) + " " +
                              std::to_string(p) + " " + std::to_string(n) + "=" + std::to_string(c));
    return out;
  }
};

Counted CountOf(std::string_view pretest, std::string_view winums) {
  Counted c;
  c.failure = ClassOf([&] {
    data::CountPretestText(
        Capitals(pretest), [&] { return std::string(winums); }, *c.table);
  });
  const auto ref = reference::PretestCounts(pretest, winums);
  EXPECT_EQ(c.failure, ref->failure) << pretest;
  if (c.failure == 0) {
    for (int m = 1; m <= 3; ++m)
      for (int s = 1; s <= 9; ++s)
        for (int k = 0; k <= 5; ++k)
          for (int p = 1; p <= 5; ++p)
            for (int n = 1; n <= 39; ++n)
              EXPECT_EQ(c.Count(m, s, k, p, n), ref->counts[m][s][k][p][n]) << pretest << " @" << m << s << k << p << n;
  }
  return c;
}

TEST(KeepNumberChars, KeepsDigitsAndPointsTurnsDashesAndBlanksIntoBlanks) {
  struct Case {
    std::string_view in, out;
  };
  for (const Case& c : {Case{"FIRST PRE-TEST: 05-12-19-25-33", "   05 12 19 25 33"}, Case{"1.5--2", "1.5  2"},
                        Case{"A,B;C", ""}, Case{"  x 7 ", "   7 "}, Case{"", ""}}) {
    EXPECT_EQ(data::KeepNumberChars(c.in), c.out) << c.in;
  }
}

TEST(BallSetText, OneLinePerPretestItemKeyedByBallSetAndMachine) {
  struct Case {
    std::string_view pretest, ball_set;
  };
  const Case cases[] = {
      {"DRAWING MACHINE 2\r\nBALL SET: C\r\nFIRST PRE-TEST: 05-12-19-25-33\r\n", "C2   05 12 19 25 33\r\n"},
      // Lower case reads the same.
      {"drawing machine 2\r\nball set: c\r\nfirst pre-test: 05-12-19-25-33\r\n", "C2   05 12 19 25 33\r\n"},
      // Two ball-set items: the second letter goes in front.
      {"DRAWING MACHINE 2\r\nBALL SET: C\r\nBALL SET: B\r\nSECOND PRE-TEST: 1-2\r\n", "BC2   1 2\r\n"},
      // The machine only when the digit ends the item; the key is emptied either way.
      {"DRAWING MACHINE 1\r\nBALL SET: A\r\nDRAWING MACHINE 2 (SPARE)\r\nFIFTH PRE-TEST: 3\r\n", "   3\r\n"},
      // No machine, no set: an empty key. A set letter past I is not taken.
      {"THIRD PRE-TEST: 7\r\nBALL SET: J\r\nFOURTH PRE-TEST: 8\r\n", "   7\r\n   8\r\n"},
      // Pre-test items that begin with no prefix write nothing; a ball-set item that is one writes too.
      {"SIXTH PRE-TEST: 1\r\nPRE-TEST 2\r\nFIRST PRE-TEST SET: A\r\n", "A    \r\n"},
      // Dates, years, blank lines and headings are skipped.
      {"VELOR DROVA\r\n\r\nWEDNESDAY, JANUARY 7, 1998\r\nDRAWING MACHINE 3\r\nBALL SET: I\r\nFIRST PRE-TEST: 1\r\n",
       "I3   1\r\n"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BallSet(c.pretest), c.ball_set) << c.pretest;
    EXPECT_EQ(reference::BallSet(c.pretest).bytes, c.ball_set) << c.pretest;
  }
}

const std::string kWinums =
    "01/17/98 1 2 3 4 5 \r\n"
    "01/07/98 5 12 19 25 33 \r\n"
    "12/30/97 6 7 8 9 10 \r\n";

TEST(CountPretestText, DatesLookUpTheWinningDrawingUnderTheDaysMachineAndSet) {
  // WEDNESDAY, JANUARY 7, 1998: 01/07/98, counted under machine 2, set C.
  Counted c = CountOf("WEDNESDAY, JANUARY 7, 1998\r\nDRAWING MACHINE 2\r\nBALL SET: C\r\n", kWinums);
  EXPECT_EQ(c.Cells(),
            (std::vector<std::string>{"2 3 0 1 5=1", "2 3 0 2 12=1", "2 3 0 3 19=1", "2 3 0 4 25=1", "2 3 0 5 33=1"}));
  // JANUARY 17 is day 17, JANUARY 07 is 07.
  EXPECT_EQ(CountOf("SATURDAY, JANUARY 17, 1998\r\nBALL SET: A\r\n", kWinums).Count(1, 1, 0, 1, 1), 1);
  EXPECT_EQ(CountOf("WEDNESDAY, JANUARY 07, 1998\r\nBALL SET: A\r\n", kWinums).Count(1, 1, 0, 2, 12), 1);
  // A date on its own line with the year on the next.
  EXPECT_EQ(CountOf("December 30\r\n1997\r\nSET: B\r\n", kWinums).Count(1, 2, 0, 5, 10), 1);
  // A date no drawing contains, and a ball-set item before any date: nothing.
  EXPECT_EQ(CountOf("JANUARY 8, 1998\r\nBALL SET: A\r\n", kWinums).Cells().size(), 0u);
  EXPECT_EQ(CountOf("BALL SET: A\r\nFIRST PRE-TEST: 1-2\r\n", kWinums).Cells().size(), 0u);
}

TEST(CountPretestText, MachineDigitAnywhereAfterTheWordsTheLastOneWins) {
  const std::string day = "JANUARY 7, 1998\r\n";
  EXPECT_EQ(CountOf(day + "DRAWING MACHINE 3 AND 1\r\nSET: A\r\n", kWinums).Count(3, 1, 0, 1, 5), 1);
  EXPECT_EQ(CountOf(day + "DRAWING MACHINE 2 (SPARE)\r\nSET: A\r\n", kWinums).Count(2, 1, 0, 1, 5), 1);
  // No digit 1-3: the machine stays; a set letter past I leaves the set.
  EXPECT_EQ(
      CountOf(day + "DRAWING MACHINE 2\r\nDRAWING MACHINE 7\r\nSET: B\r\nSET: Z\r\n", kWinums).Count(2, 2, 0, 1, 5), 2);
  // Not at the start: no machine.
  EXPECT_EQ(CountOf(day + "THE DRAWING MACHINE 3\r\nSET: A\r\n", kWinums).Count(1, 1, 0, 1, 5), 1);
}

TEST(CountPretestText, PretestsCountAfterTheColonAtTheirKindBeforeASetUnderG) {
  Counted c = CountOf(
      "JANUARY 7, 1998\r\nDRAWING MACHINE 3\r\n"
      "FIRST PRE-TEST: 05-12-19-25-33\r\n"  // before any ball-set item: set G
      "BALL SET: B\r\n"
      "SECOND PRE-TEST: 1-40-0-x3-39\r\n"    // 40, 0 and x3 are skipped and keep the position
      "FIFTH PRE-TEST 7 8\r\n"               // no colon: the whole item
      "FOURTH PRE-TEST: 1-2-3-4-5-6-7\r\n",  // the sixth and seventh numbers are ignored
      kWinums);
  EXPECT_EQ(c.Count(3, 7, 1, 1, 5), 1);
  EXPECT_EQ(c.Count(3, 7, 1, 5, 33), 1);
  EXPECT_EQ(c.Count(3, 2, 2, 1, 1), 1);
  EXPECT_EQ(c.Count(3, 2, 2, 2, 39), 1);
  EXPECT_EQ(c.Count(3, 2, 5, 1, 7), 1);
  EXPECT_EQ(c.Count(3, 2, 5, 2, 8), 1);
  EXPECT_EQ(c.Count(3, 2, 4, 5, 5), 1);
  int fourth = 0;
  for (int p = 1; p <= 5; ++p)
    for (int n = 1; n <= 39; ++n) fourth += c.Count(3, 2, 4, p, n);
  EXPECT_EQ(fourth, 5);
  // Before any date, pre-tests are ignored.
  EXPECT_EQ(CountOf("FIRST PRE-TEST: 1-2-3\r\n", kWinums).Cells().size(), 0u);
}

TEST(CountPretestText, PretestItemsInAndNearTheUsualLayoutAgreeWithTheReference) {
  const std::string_view items[] = {
      "FIRST PRE-TEST: 05-12-19-25-33",      "SECOND PRE-TEST: 00-40-39-01-99", "THIRD PRE-TEST: 05-12-19-25-3",
      "FOURTH PRE-TEST: 05-12-19-25-333",    "FIFTH PRE-TEST:  5-12-19-25-33",  "FIRST PRE-TEST: 05 12 19 25 33",
      "\"FIRST PRE-TEST: 05-12-19-25-33 \"", "first pre-test: 05-12-x9-25-33",  "FIRST PRE-TEST: 05--12-19-25-3",
      "FIRST PRE-TEST: 05-12-19-25-33-",     "FIRST PRE-TEST:05-12-19-25-33",   "FIRST PRE-TEST: 05-12-19-25-33 SET: A",
  };
  for (const std::string_view item : items) {
    const std::string pretest = "JANUARY 7, 1998\r\nDRAWING MACHINE 2\r\nBALL SET: C\r\n" + std::string(item) + "\r\n";
    const Counted c = CountOf(pretest, kWinums);  // every cell checked against the reference
    EXPECT_EQ(c.failure, 0) << item;
    EXPECT_EQ(BallSet(pretest), reference::BallSet(pretest).bytes) << item;
  }
}

TEST(CountPretestText, ADayWithTwoBallSetItemsCountsItsDrawingTwice) {
  Counted c = CountOf("JANUARY 7, 1998\r\nDRAWING MACHINE 1\r\nSET: A\r\nDRAWING MACHINE 2\r\nSET: C\r\n", kWinums);
  EXPECT_EQ(c.Count(1, 1, 0, 3, 19), 1);
  EXPECT_EQ(c.Count(2, 3, 0, 3, 19), 1);
}

TEST(CountPretestText, ShortYearsLookUpTheFirstItemContainingTheShorterDate) {
  // "98" has no characters 3 and 4: the date is 01/07/, in the first item holding it.
  // Its first nine characters are dropped, the rest counted: 5 9 9.
  Counted shorter = CountOf("JANUARY 7, 98\r\nSET: A\r\n", "x 01/07/95 9 9 \r\n01/07/98 1 2 3 4 5 \r\n");
  EXPECT_EQ(shorter.Cells(), (std::vector<std::string>{"1 1 0 1 5=1", "1 1 0 2 9=1", "1 1 0 3 9=1"}));
  // The date inside an item, not at its start: its first nine characters are dropped all the same.
  EXPECT_EQ(CountOf("JANUARY 7, 1998\r\nSET: A\r\n", "ab01/07/98 3 4 \r\n01/07/98 1 \r\n").Count(1, 1, 0, 1, 8), 1);
  // A day that is not two digits.
  EXPECT_EQ(CountOf("JANUARY X, 1998\r\nSET: A\r\n", "01/0X/98 6 \r\n").Count(1, 1, 0, 1, 6), 1);
}

TEST(CountPretestText, ADateItemLastInTheFileIsReadPastTheEnd) {
  EXPECT_EQ(CountOf("BALL SET: A\r\nWEDNESDAY, JANUARY 7", kWinums).failure, 5);
  EXPECT_EQ(CountOf("JANUARY 7\r\n", kWinums).failure, 5);
}

TEST(BuildBallSetFileAndCounts, FilesAreFoundAsDosWouldAndMissingOnesAreClass53) {
  testing::Harness h;
  auto counts = std::make_unique<data::DrawingCountTable>();
  EXPECT_EQ(ClassOf([&] { data::BuildBallSetFileAndCounts(h.pc.files, *counts); }), 53);
  h.dir.Write("predrova.txt", "JANUARY 7, 1998\r\nSET: A\r\nFIRST PRE-TEST: 1\r\n");
  // A ball-set day needs WINUMS.DTA.
  EXPECT_EQ(ClassOf([&] { data::BuildBallSetFileAndCounts(h.pc.files, *counts); }), 53);
  h.dir.Write("winums.dta", kWinums);
  data::BuildBallSetFileAndCounts(h.pc.files, *counts);
  EXPECT_EQ(counts->Count(1, 1, 0, 1, 5), 1);
  EXPECT_EQ(counts->Count(1, 1, 1, 1, 1), 1);
  EXPECT_EQ(h.dir.Read("BALL_SET.DTA"), "A   1\r\n");
  // Loading again starts from a cleared table.
  data::BuildBallSetFileAndCounts(h.pc.files, *counts);
  EXPECT_EQ(counts->Count(1, 1, 0, 1, 5), 1);
}

TEST(BuildBallSetFileAndCounts, HugeItemsAndManyLookUpsOfOneFinishQuickly) {
  testing::Harness h;
  std::string numbers;
  for (int i = 0; i < 300000; ++i) numbers += std::to_string(1 + i % 39) + "-";
  h.dir.Write("Drova.TXT", "01/07/98  " + numbers + "\r\n");
  data::ConvertWinningFile(h.pc.files);
  data::WinningData w;
  data::LoadWinningList(h.pc.files, w);
  ASSERT_EQ(w.count, 1);
  EXPECT_EQ(w.list[0].substr(0, 20), "01/07/98 1 2 3 4 5 6");
  std::string pretest = "WEDNESDAY, JANUARY 7, 1998\r\n";
  for (int i = 0; i < 20000; ++i) pretest += "BALL SET: A\r\n";
  pretest += "FIRST PRE-TEST: " + numbers + "\r\n";
  h.dir.Write("PreDrova.TXT", pretest);
  auto counts = std::make_unique<data::DrawingCountTable>();
  data::BuildBallSetFileAndCounts(h.pc.files, *counts);
  // Each look-up counts the first five numbers of the one drawing.
  EXPECT_EQ(counts->Count(1, 1, 0, 1, 1), 20000);
  EXPECT_EQ(counts->Count(1, 1, 0, 5, 5), 20000);
  EXPECT_EQ(counts->Count(1, 1, 1, 5, 5), 1);
  // And a key of many ball-set letters stays short.
  const std::string ball_set = h.dir.Read("BALL_SET.DTA");
  EXPECT_EQ(ball_set.substr(0, 80), std::string(80, 'A'));
  EXPECT_EQ(ball_set[80], ' ');
}

using testing::ShippedFiles;

TEST(ShippedFiles, PretestFileAgreesWithTheReferenceAndCountsEveryDay) {
  testing::Harness h;
  for (const char* name : {"Drova.TXT", "PreDrova.TXT"}) {
    std::filesystem::copy_file(ShippedFiles() / name, h.dir.path() / name);
  }
  data::ConvertWinningFile(h.pc.files);
  const std::string pretest = h.dir.Read("PreDrova.TXT");
  const std::string winums = h.dir.Read("WINUMS.DTA");
  auto counts = std::make_unique<data::DrawingCountTable>();
  data::BuildBallSetFileAndCounts(h.pc.files, *counts);
  EXPECT_EQ(h.dir.Read("BALL_SET.DTA"), reference::BallSet(pretest).bytes);

  // Every day is listed with a set A-F: five winning numbers a day.
  long winning = 0, first_balls = 0;
  for (int m = 1; m <= 3; ++m)
    for (int s = 1; s <= 6; ++s)
      for (int p = 1; p <= 5; ++p)
        for (int n = 1; n <= 39; ++n) {
          winning += counts->Count(m, s, 0, p, n);
          if (p == 1) first_balls += counts->Count(m, s, 0, p, n);
        }
  EXPECT_EQ(winning, 5L * 10723);
  EXPECT_EQ(first_balls, 10723L);

  // The reference looks every date up from the start: compare it on the
  // newest and the oldest months.
  const std::size_t newest_end = pretest.find("WEDNESDAY, MARCH 15, 2023");
  const std::size_t oldest_start = pretest.find("THURSDAY, APRIL 2, 1992");
  ASSERT_NE(newest_end, std::string::npos);
  ASSERT_NE(oldest_start, std::string::npos);
  CountOf(pretest.substr(0, newest_end), winums);
  CountOf(pretest.substr(oldest_start), winums);
}

// The load of a text one item after another, and shared out in chunks.
struct Loaded {
  std::unique_ptr<data::DrawingCountTable> counts = std::make_unique<data::DrawingCountTable>();
  std::string ball_set;
  long steps = 0;
  int failure = 0;
};

Loaded LoadText(const std::string& capitals, const std::string& winums, const data::LoadSplit& split) {
  Loaded l;
  l.failure = ClassOf([&] {
    data::LoadPretestText(
        capitals, [&] { return winums; }, *l.counts, [&](const std::string& b) { l.ball_set = b; }, [&] { ++l.steps; },
        split);
  });
  return l;
}

void ExpectSameLoad(const Loaded& a, const Loaded& b) {
  EXPECT_EQ(a.failure, b.failure);
  EXPECT_TRUE(a.ball_set == b.ball_set) << a.ball_set.size() << " and " << b.ball_set.size() << " bytes";
  EXPECT_EQ(a.steps, b.steps);
  EXPECT_TRUE(*a.counts == *b.counts);
}

TEST(LoadInChunks, AChunkThatGuessedWrongIsReadAgainFromWhatCameBefore) {
  // The second chunk begins with an item that the first chunk's last date
  // item makes its year item; read on its own it is a date item of its own
  // (05/05/23, a winning day), and a second ball-set item on that day would
  // count that day's numbers.
  const std::string head = "FRIDAY, JUNE 16\r\n";
  const std::string tail =
      "1234 MAY 05, 2023\r\nDRAWING MACHINE 1\r\nBALL SET: C\r\nBALL SET: D\r\n"
      "FIRST PRE-TEST: 01-02-03-04-05\r\n";
  const std::string winums = "05/05/23 11 12 13 14 15 \r\n06/16/34 21 22 23 24 25 \r\n";
  // Blank lines before them, so that the second of two regions starts inside
  // the head line and the second chunk right after it.
  std::string text;
  for (std::size_t blanks = 0; text.empty(); ++blanks) {
    const std::size_t head_at = 2 * blanks;
    const std::size_t second = (head_at + head.size() + tail.size() + 1) / 2;
    if (second >= head_at && second < head_at + head.size()) {
      for (std::size_t i = 0; i < blanks; ++i) text += "\r\n";
      text += head + tail;
    }
  }
  const Loaded one = LoadText(text, winums, {.workers = 0});
  EXPECT_EQ(one.failure, 0);
  // The true date is 06/16/34: its numbers are counted, 05/05/23's never.
  EXPECT_EQ(one.counts->Count(1, 4, 0, 1, 21), 1);
  EXPECT_EQ(one.counts->Count(1, 4, 0, 1, 11), 0);
  ExpectSameLoad(LoadText(text, winums, {.chunk_bytes = 1, .workers = 2}), one);
}

TEST(LoadInChunks, TheShippedFilesLoadTheSameInAnyNumberOfChunks) {
  const std::string pretest = Capitals(testing::ReadFile(ShippedFiles() / "PreDrova.TXT"));
  const std::string winums = data::ConvertWinningText(testing::ReadFile(ShippedFiles() / "Drova.TXT"));
  const Loaded one = LoadText(pretest, winums, {.workers = 0});
  ASSERT_EQ(one.failure, 0);
  EXPECT_GT(one.steps, 100);
  // Chunks of a few lines, of a few days and larger than a block; from one
  // worker to more than the slots of a usual machine.
  struct Split {
    std::size_t chunk_bytes;
    int workers;
  };
  for (const Split s : {Split{97, 2}, Split{1000, 3}, Split{4096, 8}, Split{64 * 1024 + 7, 13}, Split{300, 1}}) {
    SCOPED_TRACE(std::to_string(s.chunk_bytes) + " bytes, " + std::to_string(s.workers) + " workers");
    ExpectSameLoad(LoadText(pretest, winums, {.chunk_bytes = s.chunk_bytes, .workers = s.workers}), one);
  }
  // A Ctrl-Z ends the text inside the third of four chunks.
  std::string cut = pretest;
  cut[cut.size() * 5 / 8] = 26;
  ExpectSameLoad(LoadText(cut, winums, {.chunk_bytes = cut.size() / 4 + 1, .workers = 4}),
                 LoadText(cut, winums, {.workers = 0}));
}

TEST(LoadInChunks, BallSetFileThereIsComparedInChunksAndRewrittenOnlyWhenItDiffers) {
  testing::Harness h;
  for (const char* name : {"Drova.TXT", "PreDrova.TXT"}) {
    std::filesystem::copy_file(ShippedFiles() / name, h.dir.path() / name);
  }
  data::ConvertWinningFile(h.pc.files);
  const std::string want = reference::BallSet(testing::ReadFile(ShippedFiles() / "PreDrova.TXT")).bytes;
  const data::LoadSplit split{.chunk_bytes = 64 * 1024, .workers = 4};
  auto counts = std::make_unique<data::DrawingCountTable>();
  const auto path = h.dir.path() / "BALL_SET.DTA";
  const auto load = [&] { data::BuildBallSetFileAndCounts(h.pc.files, *counts, {}, split); };
  // Compared whole: a diff of two megabyte texts would take longer than the load.

  load();
  ASSERT_TRUE(h.dir.Read("BALL_SET.DTA") == want);
  // Holding the same lines: left as it is.
  const auto old_time = std::filesystem::last_write_time(path) - std::chrono::hours(1);
  std::filesystem::last_write_time(path, old_time);
  load();
  EXPECT_EQ(std::filesystem::last_write_time(path), old_time);
  // One byte off in any chunk's part, a byte too many or too few: rewritten.
  for (const std::size_t at : {std::size_t{0}, want.size() / 3, want.size() / 2 + 7, want.size() - 1}) {
    SCOPED_TRACE(at);
    std::string changed = want;
    changed[at] = changed[at] == '9' ? '8' : '9';
    h.dir.Write("BALL_SET.DTA", changed);
    load();
    EXPECT_TRUE(h.dir.Read("BALL_SET.DTA") == want);
  }
  for (const std::string& other : {want + "\r\n", want.substr(0, want.size() - 1), std::string()}) {
    h.dir.Write("BALL_SET.DTA", other);
    load();
    EXPECT_TRUE(h.dir.Read("BALL_SET.DTA") == want);
  }
}

TEST(LoadInChunks, WhatRunsMeanwhileRunsOnceAndItsFailureComesOnceTheWorkersStop) {
  testing::Harness h;
  const data::LoadSplit split{.chunk_bytes = 64 * 1024, .workers = 4};
  auto counts = std::make_unique<data::DrawingCountTable>();
  int shown = 0;
  // No PreDrova.TXT: shown first, then the file's failure.
  EXPECT_EQ(ClassOf([&] { data::BuildBallSetFileAndCounts(h.pc.files, *counts, {}, split, [&] { ++shown; }); }), 53);
  EXPECT_EQ(shown, 1);

  for (const char* name : {"Drova.TXT", "PreDrova.TXT"}) {
    std::filesystem::copy_file(ShippedFiles() / name, h.dir.path() / name);
  }
  data::ConvertWinningFile(h.pc.files);
  long steps = 0;
  data::BuildBallSetFileAndCounts(
      h.pc.files, *counts, [&] { ++steps; }, split, [&] { ++shown; });
  EXPECT_EQ(shown, 2);
  EXPECT_GT(steps, 100);
  const auto throws = [&] { throw machine::Failure(machine::ErrorClass::Other, "meanwhile"); };
  EXPECT_EQ(ClassOf([&] { data::BuildBallSetFileAndCounts(h.pc.files, *counts, {}, split, throws); }),
            static_cast<int>(machine::ErrorClass::Other));
}

}  // namespace
}  // namespace korvanda
