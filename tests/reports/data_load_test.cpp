/*
 * Runs the data load in the harness's directory and reads the finished screen back: notice,
 * apology and closing text by row, the progress bar by pixel. LoadRun prepares the input files and
 * a store, and Load then does the run as a separate step. The bar's frame covers x 390 to 560 and
 * y 370 to 390, in colour 7 where empty, 4 where filled and 0 outside.
 */
#include <gtest/gtest.h>

#include <memory>

#include "data/drawing_store.h"
#include "reports/data_load.h"
#include "tests/support/harness.h"

namespace korvanda {
namespace {

using testing::ClassOf;

// Leading blanks count in these comparisons, because Trimmed cuts the right end only; they also
// put the first letter at column 2, and at column 12 in the closing line.
constexpr const char* kApology1 = " Please forgive the long data load, but as you will see,";
constexpr const char* kApology2 = " it is time well spent. Thank you for waiting.";
constexpr const char* kClosing = "           This DATA LOAD occures only one time during the program.";

struct LoadRun {
  explicit LoadRun(std::string_view notice, std::string_view pretest = "") {
    h.dir.Write("Drova.TXT", "01/07/98  5-12-19-25-33\r\n");
    h.dir.Write("PreDrova.TXT", pretest);
    h.dir.Write("Korvanda.asp", notice);
    data::ConvertWinningFile(h.pc.files);
  }
  void Load() { reports::RunDataLoad(h.pc, *drawing); }
  std::string Trimmed(int row) const {
    std::string s = h.Row(row);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  int Fg(int row, int col) const { return h.At(row, col).attr & 15; }

  // h must be declared before drawing, whose initialiser uses h.pc.files. Both exist before the
  // constructor body writes the files.
  testing::Harness h;
  std::unique_ptr<data::DrawingStore> drawing = std::make_unique<data::DrawingStore>(h.pc.files);
};

TEST(LoadNotice, NoticeApologyAndClosingLineOnTheDarkBlue640x480Screen) {
  LoadRun r("KORVANDA\r\n\r\n  reads the drawings.\r\n");
  r.Load();
  const machine::Display& d = r.h.pc.display;
  EXPECT_EQ(d.mode(), machine::VideoMode::Graphics640x480x16);
  EXPECT_EQ(d.dac(0), (std::array<std::uint8_t, 3>{0, 0, 48}));
  EXPECT_EQ(r.Trimmed(1), "KORVANDA");
  EXPECT_EQ(r.Trimmed(2), "");
  EXPECT_EQ(r.Trimmed(3), "  reads the drawings.");
  EXPECT_EQ(r.Trimmed(4), "");
  EXPECT_EQ(r.Trimmed(5), kApology1);
  EXPECT_EQ(r.Trimmed(6), kApology2);
  for (int row : {7, 8, 9}) EXPECT_EQ(r.Trimmed(row), "") << row;
  // Three notice lines, a blank, two apology lines and three blanks put the closing line on row
  // 10.
  EXPECT_EQ(r.Trimmed(10), kClosing);
  EXPECT_EQ(r.Fg(1, 1), 15);
  EXPECT_EQ(r.Fg(6, 2), 15);
  EXPECT_EQ(r.Fg(10, 12), 12);
  EXPECT_EQ(r.h.At(10, 12).attr >> 4, 0);
  // Background away from the text and the bar.
  EXPECT_EQ(d.pixel(600, 450), 0);
  EXPECT_EQ(d.pixel(0, 479), 0);
}

TEST(LoadNotice, FrameWithoutFillBelowSixtyItems) {
  LoadRun r("", "DRAWING MACHINE 1\r\nBALL SET: A\r\n");
  r.Load();
  const machine::Display& d = r.h.pc.display;
  for (auto [x, y] : {std::pair{390, 370}, {560, 370}, {390, 390}, {560, 390}, {475, 380}}) {
    EXPECT_EQ(d.pixel(x, y), 7) << x << "," << y;
  }
  for (auto [x, y] : {std::pair{389, 380}, {561, 380}, {475, 369}, {475, 391}}) {
    EXPECT_EQ(d.pixel(x, y), 0) << x << "," << y;
  }
  // An empty notice: only the apology lines, from the second row.
  EXPECT_EQ(r.Trimmed(2), kApology1);
  EXPECT_EQ(r.Trimmed(7), kClosing);
}

std::string Items(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "X\r\n";
  return s;
}

TEST(LoadNotice, TwoPixelsEveryFiveHundredNinetyItemsAndEverySixtyPasses) {
  // 1,180 items: 2 steps while writing BALL_SET.DTA, 19 while counting.
  LoadRun r("", Items(1180));
  r.Load();
  const machine::Display& d = r.h.pc.display;
  // 1180 / 590 = 2 and 1180 / 60 = 19 whole steps make 21, so the last filled column is 388 + 42 =
  // 430.
  const int edge = 388 + 2 * 21;
  EXPECT_EQ(d.pixel(390, 370), 4);
  EXPECT_EQ(d.pixel(edge, 390), 4);
  EXPECT_EQ(d.pixel(edge + 1, 380), 7);
  EXPECT_EQ(d.pixel(560, 380), 7);
}

TEST(LoadNotice, TheFillStopsAtTheFramesRightEnd) {
  // 33 + 333 steps of two pixels would reach 388 + 732 = 1120, far past the frame's end at 560.
  LoadRun r("", Items(20000));
  r.Load();
  const machine::Display& d = r.h.pc.display;
  for (int y = 370; y <= 390; ++y) {
    EXPECT_EQ(d.pixel(560, y), 4);
    EXPECT_EQ(d.pixel(561, y), 0);
  }
  for (int x = 561; x < 640; ++x) EXPECT_EQ(d.pixel(x, 380), 0) << x;
  EXPECT_EQ(d.pixel(390, 370), 4);
}

TEST(LoadNotice, ALongNoticeScrollsAndTheApologyFollowsItsLastLine) {
  std::string notice;
  for (int i = 1; i <= 40; ++i) notice += "LINE " + std::to_string(i) + "\r\n";
  LoadRun r(notice);
  r.Load();
  // 40 lines and 7 rows of closing text on 30 rows: the first 17 lines scrolled away.
  EXPECT_EQ(r.Trimmed(1), "LINE 18");
  EXPECT_EQ(r.Trimmed(23), "LINE 40");
  EXPECT_EQ(r.Trimmed(24), "");
  EXPECT_EQ(r.Trimmed(25), kApology1);
  EXPECT_EQ(r.Trimmed(26), kApology2);
  EXPECT_EQ(r.Trimmed(30), kClosing);
  EXPECT_EQ(r.Fg(30, 12), 12);
}

TEST(LoadNotice, AHugeNoticeLineShowsItsLastRowsWithoutPrintingItAll) {
  // One line of a million characters: the rows before its last 23 scroll away.
  std::string line(1'000'000, 'a');
  // Marks each row's start with a letter that repeats after 26 rows, more than the 23 shown, so a
  // shift by a few rows is noticed.
  for (std::size_t i = 0; i < line.size(); i += 80) line[i] = static_cast<char>('A' + (i / 80) % 26);
  LoadRun r(line + "\r\n");
  r.Load();
  const std::size_t rows = line.size() / 80;  // 12,500 rows exactly
  for (int row = 1; row <= 23; ++row) {
    // Row 1 starts at (12500 - 23) * 80 = 998160 and row 23 at 999920.
    const std::size_t start = (rows - 23 + static_cast<std::size_t>(row) - 1) * 80;
    EXPECT_EQ(r.h.Row(row), line.substr(start, 80)) << row;
  }
  EXPECT_EQ(r.Trimmed(25), kApology1);
}

TEST(LoadNotice, MissingFilesAreClass53) {
  {
    LoadRun r("notice");
    // Removed after LoadRun has written and converted its files, so the error comes from Load.
    std::filesystem::remove(r.h.dir.path() / "Korvanda.asp");
    EXPECT_EQ(ClassOf([&] { r.Load(); }), 53);
  }
  {
    LoadRun r("notice");
    std::filesystem::remove(r.h.dir.path() / "PreDrova.TXT");
    EXPECT_EQ(ClassOf([&] { r.Load(); }), 53);
    // A load that fails on its input leaves no derived file behind.
    EXPECT_FALSE(std::filesystem::exists(r.h.dir.path() / "BALL_SET.DTA"));
  }
}

}  // namespace
}  // namespace korvanda
