#include "reports/grid.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "data/drawing_store_testing.h"
#include "machine/failure.h"
#include "machine/headless.h"
#include "ui/screen.h"
#include "tests/reports/graphic_fixture.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"

namespace korvanda {
namespace {

using machine::Cell;
using testing::Attr;
using testing::Drawing;
using testing::ExpectPage;
using testing::Harness;
using testing::kBackground;
using testing::kBlueAttr;
using testing::kRedAttr;
using testing::ListOf;
using testing::OnRule;
using testing::ShippedHistory;

// Drawing k of a made-up history: a date of its own and five numbers that
// differ from its neighbours'.
Drawing Made(int k) {
  char date[16];
  std::snprintf(date, sizeof date, "%02d/%02d/%02d", 1 + k % 12, 1 + k % 28, 99 - k % 90);
  std::vector<int> numbers;
  std::string entry = date;
  for (int i = 0; i < 5; ++i) {
    const int n = 1 + (k * 7 + i * 8) % 39;
    numbers.push_back(n);
    entry += " " + std::to_string(n);
  }
  return {entry, numbers, date};
}

std::vector<Drawing> MadeHistory(int count) {
  std::vector<Drawing> v;
  for (int k = 0; k < count; ++k) v.push_back(Made(k));
  return v;
}

struct GridRun {
  explicit GridRun(std::vector<Drawing> d) : drawings(std::move(d)) {}
  // Runs the grid with the keys given; true when it stopped at a key wait.
  bool Go(std::initializer_list<std::string_view> keys) {
    h.Keys(keys);
    try {
      reports::WinningGrid(screen, gfx, store);
    } catch (const machine::InputExhausted&) {
      return true;
    }
    return false;
  }
  std::vector<Drawing> drawings;
  Harness h;
  ui::ProgramState state;
  ui::Screen screen{h.pc, state};
  graphics::GraphicsState graphics_state;
  graphics::Graphics gfx{h.pc, graphics_state};
  data::DrawingStore store{h.pc.files, {.winning_list = [this](data::WinningData& w) { w = ListOf(drawings); }}};
};

TEST(WinningGrid, TitleLabelsKeyLineAndRuler) {
  GridRun r(MadeHistory(3));
  ASSERT_TRUE(r.Go({}));
  const Harness& h = r.h;
  EXPECT_EQ(h.pc.display.mode(), machine::VideoMode::Graphics640x200x16);
  EXPECT_EQ(h.Text(1, 1, 55), std::string(22, ' ') + "Past Velor Drova Winning Numbers ");
  EXPECT_EQ(h.Text(2, 1, 19), "     Date of       ");
  EXPECT_EQ(h.Text(3, 1, 19), "     Drawing       ");
  EXPECT_EQ(h.Text(3, 65, 7), "5 of 39");
  EXPECT_EQ(h.Row(25), "     <Dn> <Up> <Arrows> = Scroll                             <Esc> = Exit       ");
  EXPECT_EQ(h.At(1, 23).attr, kBlueAttr);
  EXPECT_EQ(h.At(3, 65).attr, kBlueAttr);
  for (int n = 1; n <= 39; ++n) {
    const std::uint8_t attr = n % 2 ? kRedAttr : kBlueAttr;
    EXPECT_EQ(h.At(2, n + 19), (Cell{static_cast<std::uint8_t>('0' + n / 10), attr})) << n;
    EXPECT_EQ(h.At(3, n + 19), (Cell{static_cast<std::uint8_t>('0' + n % 10), attr})) << n;
  }
  EXPECT_EQ(h.At(25, 6).attr, kBlueAttr);
  // The ruler's digits are drawn in their colour on light cyan.
  for (int n = 1; n <= 39; ++n) {
    for (int row : {2, 3}) {
      int ink = 0;
      for (int y = 8 * (row - 1); y < 8 * row - 1; ++y) {
        for (int x = 8 * (n + 18); x < 8 * (n + 19) - 1; ++x) {
          const std::uint8_t p = h.pc.display.pixel(x, y);
          ink += p == (n % 2 ? 4 : 1);
          EXPECT_TRUE(p == kBackground || p == (n % 2 ? 4 : 1)) << n << " " << x << "," << y;
        }
      }
      EXPECT_GT(ink, 0) << n;
    }
  }
}

TEST(WinningGrid, ADrawingGetsItsDateAndABlockUnderEachNumber) {
  GridRun r({{"01/07/98 3 12 19 27 35", {3, 12, 19, 27, 35}, "01/07/98"}});
  ASSERT_TRUE(r.Go({}));
  ExpectPage(r.h, r.drawings, 0, 1);
  EXPECT_EQ(r.h.Text(4, 6, 8), "01/07/98");
  for (int col : {22, 38, 46, 54}) EXPECT_EQ(r.h.At(4, col), (Cell{219, kRedAttr})) << col;
  EXPECT_EQ(r.h.At(4, 31), (Cell{219, kBlueAttr}));
}

// Keys pressed from the start and the drawings the screen shows then.
struct PagingCase {
  int drawings;
  std::vector<std::string_view> keys;
  int first;
  int shown;
};

TEST(WinningGrid, PagesOfTwentyUnderDownAndUpWrapAfterTheOldest) {
  const std::vector<PagingCase> cases = {
      {45, {}, 0, 20},
      {45, {"Down"}, 20, 20},
      {45, {"Down", "Down"}, 40, 5},       // the short last page waits for any key
      {45, {"Down", "Down", "x"}, 0, 20},  // and starts again from the newest
      {45, {"Down", "Down", "Down"}, 0, 20},
      {45, {"Up"}, 0, 20},  // Up on the first page: the first page
      {45, {"Down", "Up"}, 0, 20},
      {45, {"Down", "Down", "Space", "Down"}, 20, 20},
      {60, {"Down", "Down", "Up"}, 20, 20},
      {60, {"Down", "Down", "Down"}, 0, 0},  // a full last page: one empty page, then the wait
      {60, {"Down", "Down", "Down", "Enter"}, 0, 20},
      {20, {}, 0, 20},
      {20, {"Down"}, 0, 0},
      {19, {}, 0, 19},
      {19, {"Enter"}, 0, 19},
      {0, {}, 0, 0},
      {0, {"Down", "x", "Up"}, 0, 0},
      // PgDn and PgUp are Down and Up; End the page Down reaches last; Home the newest.
      {45, {"PgDn"}, 20, 20},
      {45, {"PgDn", "PgUp"}, 0, 20},
      {45, {"PgDn", "PgDn", "x", "PgUp"}, 0, 20},
      {45, {"End"}, 40, 5},
      {45, {"End", "x"}, 0, 20},
      {45, {"Down", "End"}, 40, 5},
      {41, {"End"}, 40, 1},
      {60, {"End"}, 40, 20},
      {60, {"End", "End"}, 40, 20},
      {60, {"End", "Down"}, 0, 0},
      {60, {"End", "Up"}, 20, 20},
      {60, {"End", "Home"}, 0, 20},
      {60, {"Down", "Home"}, 0, 20},
      {60, {"Home"}, 0, 20},
  };
  for (const PagingCase& c : cases) {
    std::string trace = std::to_string(c.drawings) + " drawings, keys";
    for (std::string_view k : c.keys) trace += " " + std::string(k);
    SCOPED_TRACE(trace);
    GridRun r(MadeHistory(c.drawings));
    for (std::string_view k : c.keys) r.h.Keys({k});
    ASSERT_TRUE(r.Go({}));
    ExpectPage(r.h, r.drawings, c.first, c.shown);
  }
}

TEST(WinningGrid, OtherKeysAreIgnoredAtThePagePrompt) {
  for (bool then_down : {false, true}) {
    GridRun r(MadeHistory(45));
    r.h.Keys({"x", "Enter", "Space", "Left", "Right", "Tab", "5", "F1"});
    ASSERT_TRUE(
        r.Go(then_down ? std::initializer_list<std::string_view>{"Down"} : std::initializer_list<std::string_view>{}));
    ExpectPage(r.h, r.drawings, then_down ? 20 : 0, 20);
  }
}

TEST(WinningGrid, EscReturnsFromThePagePromptAndFromTheEndOfListWait) {
  for (const std::vector<std::string_view>& keys :
       {std::vector<std::string_view>{"Esc"}, {"Down", "Esc"}, {"Down", "Down", "Esc"}}) {
    GridRun r(MadeHistory(45));
    for (std::string_view k : keys) r.h.Keys({k});
    EXPECT_FALSE(r.Go({})) << keys.size();
    EXPECT_EQ(r.h.pc.console.band_top(), 1);
    EXPECT_EQ(r.h.pc.console.band_bottom(), 25);
    EXPECT_TRUE(r.store.winning().list.empty());
    EXPECT_EQ(r.h.pc.display.mode(), machine::VideoMode::Graphics640x200x16);
  }
  // A short list never fills a page: Esc at its end-of-list wait leaves too.
  GridRun short_list(MadeHistory(3));
  EXPECT_FALSE(short_list.Go({"Esc"}));
}

TEST(WinningGrid, BadLinesKeepTheirRowAndDrawOnlyRealNumbers) {
  GridRun r({
      {"01/07/98 3 12 19 27 35", {3, 12, 19, 27, 35}, "01/07/98"},
      {"01/03/98 0 40 99 00 39", {39}, "01/03/98"},
      {"12/31/97 1 2", {1, 2}, "12/31/97"},
      {"12/27/97", {}, "12/27/97"},
      {"1/1/97 5 6", {6}, "1/1/97 5"},  // an unreadable date: the 5 is taken for it
      {"??", {}, "??"},
      {"12/20/97 x7 7 05 123   ", {7, 5, 12, 3}, "12/20/97"},
      {"12/1\r/97 \n2 8", {8}, "12/1 /97"},  // control characters: no line break
      {"12/13/97 38", {38}, "12/13/97"},
  });
  ASSERT_TRUE(r.Go({}));
  ExpectPage(r.h, r.drawings, 0, 9);
}

TEST(WinningGrid, RulesStayCompleteOverEveryRowButTheLastDrawn) {
  for (int count : {45, 7}) {
    SCOPED_TRACE(std::to_string(count) + " drawings");
    GridRun r(MadeHistory(count));
    ASSERT_TRUE(r.Go({}));
    const machine::Display& d = r.h.pc.display;
    // At a full page the 20th drawing's row was printed over its rules; at
    // the end-of-list wait the rules were drawn once more.
    const int last_row = count >= 20 ? 23 : 0;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 640; ++x) {
        if (!OnRule(x, y)) continue;
        const int row = y / 8 + 1;
        const int col = x / 8 + 1;
        if (row == last_row && r.h.At(row, col).ch != ' ') continue;
        ASSERT_EQ(d.pixel(x, y), 1) << x << "," << y;
      }
    }
    // Over the last drawn row of a full page, its blocks cover the rules.
    if (last_row != 0) {
      for (int n : r.drawings[19].numbers) {
        const int col = n + 19;
        EXPECT_EQ(d.pixel(8 * col - 1, 8 * last_row - 1), n % 2 ? 4 : 1) << n;
      }
    }
    // The rules end where they should.
    EXPECT_EQ(d.pixel(39, 31), kBackground);
    EXPECT_EQ(d.pixel(464, 31), kBackground);
    EXPECT_EQ(d.pixel(463, 31), 1);
    EXPECT_EQ(d.pixel(160, 6), kBackground);
    EXPECT_EQ(d.pixel(159, 184), kBackground);
    EXPECT_EQ(d.pixel(150, 100), kBackground);
  }
}

TEST(WinningGrid, ANewPageClearsTheOldBlocksAndRedrawsTheRules) {
  GridRun r(MadeHistory(45));
  ASSERT_TRUE(r.Go({"Down", "Down"}));
  ExpectPage(r.h, r.drawings, 40, 5);
  for (int y = 8 * 8; y < 24 * 8; ++y) {
    for (int x = 0; x < 640; ++x) {
      ASSERT_EQ(r.h.pc.display.pixel(x, y), OnRule(x, y) ? 1 : kBackground) << x << "," << y;
    }
  }
}

TEST(WinningGrid, RealHistoryFirstPagesEndOfListAndWrap) {
  // The newest 261 drawings: 13 full pages and one drawing more.
  const std::vector<Drawing> all = ShippedHistory(261);
  ASSERT_EQ(all.size(), 261u);
  struct Case {
    int downs;
    std::vector<std::string_view> then;
    int first;
    int shown;
  };
  for (const Case& c : std::vector<Case>{{0, {}, 0, 20},
                                         {1, {}, 20, 20},
                                         {2, {"Up"}, 20, 20},
                                         {12, {}, 240, 20},
                                         {13, {}, 260, 1},
                                         {13, {"Up"}, 0, 20},
                                         {13, {"Down", "Down"}, 20, 20},
                                         {0, {"End"}, 260, 1},
                                         {12, {"End"}, 260, 1},
                                         {0, {"End", "Home"}, 0, 20}}) {
    SCOPED_TRACE(std::to_string(c.downs) + " Downs and " + std::to_string(c.then.size()) + " more keys");
    GridRun r(all);
    for (int i = 0; i < c.downs; ++i) r.h.Keys({"Down"});
    for (std::string_view k : c.then) r.h.Keys({k});
    ASSERT_TRUE(r.Go({}));
    ExpectPage(r.h, all, c.first, c.shown);
  }
}

// Keys typed ahead: the source hands them out even when the program only
// looks for pending ones.
class TypeAheadPresenter : public machine::HeadlessPresenter {
 public:
  std::optional<machine::Key> ReadKey(int timeout_ms) override {
    if (typed_.empty()) return HeadlessPresenter::ReadKey(timeout_ms);
    machine::Key k = typed_.front();
    typed_.pop_front();
    return k;
  }
  std::deque<machine::Key> typed_;
};

TEST(WinningGrid, KeysHeldDownStopAtTheEndOfTheList) {
  TypeAheadPresenter presenter;
  for (int i = 0; i < 6; ++i) presenter.typed_.push_back(machine::keys::Down);
  machine::RecordingSound sound;
  machine::AbsentPrinter printer;
  machine::FixedClock clock{0};
  testing::TempDir dir;
  machine::Pc pc(machine::Devices{&presenter, &sound, &printer, &clock, dir.path()});
  ui::ProgramState state;
  ui::Screen screen(pc, state);
  graphics::GraphicsState graphics_state;
  graphics::Graphics gfx(pc, graphics_state);
  const std::vector<Drawing> drawings = MadeHistory(45);
  data::DrawingStore store(pc.files, {.winning_list = [&](data::WinningData& w) { w = ListOf(drawings); }});
  EXPECT_THROW(reports::WinningGrid(screen, gfx, store), machine::InputExhausted);
  // Two Downs paged; the rest were dropped at the end of the list, which
  // waits for a fresh key.
  std::string date;
  for (int col = 6; col <= 13; ++col) date.push_back(static_cast<char>(pc.display.cell(4, col).ch));
  EXPECT_EQ(date, drawings[40].date);
  EXPECT_EQ(pc.display.cell(9, 6).ch, ' ');
}

TEST(WinningGrid, ADisplayWithoutTheModeIsRefusedBeforeAnythingIsDrawn) {
  GridRun r(MadeHistory(3));
  r.h.presenter.set_display_class(machine::DisplayClass::Monochrome);
  try {
    r.Go({});
    FAIL() << "no failure";
  } catch (const machine::Failure& f) {
    EXPECT_EQ(f.error_class(), machine::ErrorClass::Other);
  }
  EXPECT_EQ(r.h.pc.display.mode(), machine::VideoMode::Text80x25);
}

}  // namespace
}  // namespace korvanda
