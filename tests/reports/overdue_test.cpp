#include "reports/overdue.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "data/drawing_store_testing.h"
#include "machine/failure.h"
#include "ui/screen.h"
#include "tests/reports/graphic_fixture.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"

namespace korvanda {
namespace {

using machine::Cell;
using testing::Attr;
using testing::Drawing;
using testing::DrawingsSince;
using testing::ExpectBars;
using testing::Harness;
using testing::kBackground;
using testing::kBlueAttr;
using testing::kRedAttr;
using testing::ListOf;
using testing::ShippedHistory;

struct OverdueRun {
  explicit OverdueRun(std::vector<Drawing> d) : drawings(std::move(d)) {}
  // Shows the screen and stops at its key wait; true when it got there.
  bool ShowUntilKeyWait() {
    try {
      reports::OverdueNumbers(screen, gfx, store);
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

const std::vector<Drawing>& TrickyHistory() {
  static const std::vector<Drawing> d = [] {
    std::vector<Drawing> v = {
        {"01/07/98 3 12 19 27 35", {3, 12, 19, 27, 35}},
        {"01/03/98 3 5 12 40 00", {3, 5, 12}},  // out of range numbers draw nothing
        {"12/31/97 x7 7 05", {7, 5}},           // not a number; a leading zero
        {"12/27/97 1", {1}},                    // fewer than five
        {"junk", {}},                           // no date, no numbers
        {"12/20/97 123 4", {12, 3, 4}},         // three digits are two numbers
        {"12/17/97  2  9 ", {2, 9}},
    };
    // Then a long run without 39 and 38 until 39 comes up 30 drawings back;
    // 38 never does.
    for (int j = static_cast<int>(v.size()); j < 30; ++j) {
      const int a = 1 + j % 37;
      const int b = 1 + (j + 11) % 37;
      v.push_back({"11/01/97 " + std::to_string(a) + " " + std::to_string(b), {a, b}});
    }
    v.push_back({"10/01/97 39 6", {39, 6}});
    return v;
  }();
  return d;
}

TEST(OverdueNumbers, LabelsRulerScaleAndPromptStandWhereTheyBelong) {
  OverdueRun r(TrickyHistory());
  ASSERT_TRUE(r.ShowUntilKeyWait());
  const Harness& h = r.h;
  EXPECT_EQ(h.pc.display.mode(), machine::VideoMode::Graphics640x200x16);
  EXPECT_EQ(h.Text(2, 32, 16), "OVER-DUE NUMBERS");
  EXPECT_EQ(h.Text(3, 5, 9), "number of");
  EXPECT_EQ(h.Text(4, 5, 8), "drawings");
  EXPECT_EQ(h.Text(3, 67, 7), "5 of 39");
  EXPECT_EQ(h.Text(3, 19, 42), "(Number of drawings since numbers came up)");
  EXPECT_EQ(h.Text(4, 21, 38), "Last UpDate of Data Files was 01/07/98");
  EXPECT_EQ(h.Text(10, 62, 13), "Press any key");
  EXPECT_EQ(h.Text(11, 62, 12), "to return to");
  EXPECT_EQ(h.Text(12, 62, 14), "the main menu.");
  for (int col = 62; col < 76; ++col) EXPECT_EQ(h.At(12, col).attr, kBlueAttr);
  EXPECT_TRUE(h.pc.display.cursor().visible);

  // The scale: k at column 7 of row 22 - k, in the signed-number form.
  for (int k = 1; k <= 17; ++k) {
    const std::string mark = " " + std::to_string(k) + " ";
    EXPECT_EQ(h.Text(22 - k, 7, static_cast<int>(mark.size())), mark) << k;
  }
  EXPECT_EQ(h.Text(5, 7, 6), " 17 + ");
  EXPECT_EQ(h.Text(22, 1, 19), std::string(19, ' '));

  // The ruler: tens on row 23, units on row 24, red for odd, blue for even.
  for (int n = 1; n <= 39; ++n) {
    const std::uint8_t attr = n % 2 ? kRedAttr : kBlueAttr;
    EXPECT_EQ(h.At(23, n + 19), (Cell{static_cast<std::uint8_t>('0' + n / 10), attr})) << n;
    EXPECT_EQ(h.At(24, n + 19), (Cell{static_cast<std::uint8_t>('0' + n % 10), attr})) << n;
  }
  // The ruler's digits are drawn in their colour on light cyan.
  for (int n = 1; n <= 39; ++n) {
    for (int row : {23, 24}) {
      int ink = 0;
      for (int y = 8 * (row - 1); y < 8 * row; ++y) {
        for (int x = 8 * (n + 18); x < 8 * (n + 19); ++x) {
          const std::uint8_t p = h.pc.display.pixel(x, y);
          ink += p == (n % 2 ? 4 : 1);
          EXPECT_TRUE(p == kBackground || p == (n % 2 ? 4 : 1)) << n << " " << x << "," << y;
        }
      }
      EXPECT_GT(ink, 0) << n;
    }
  }
  EXPECT_EQ(h.At(23, 19).ch, ' ');
  EXPECT_EQ(h.At(24, 59).ch, ' ');

  // Blank cells everywhere else: light cyan.
  for (int y : {0, 100, 199}) EXPECT_EQ(h.pc.display.pixel(639, y), kBackground);
  EXPECT_EQ(h.At(25, 1), (Cell{' ', kBlueAttr}));
}

TEST(OverdueNumbers, EveryBarMatchesTheDrawingsSinceItsNumberCameUp) {
  OverdueRun r(TrickyHistory());
  ASSERT_TRUE(r.ShowUntilKeyWait());
  ExpectBars(r.h, r.drawings);
  // Spot checks of the reference itself.
  EXPECT_EQ(r.h.At(22, 22), (Cell{219, kRedAttr}));  // 3: one cell
  EXPECT_EQ(r.h.At(21, 22).ch, ' ');
  EXPECT_EQ(r.h.At(22, 31), (Cell{219, kBlueAttr}));  // 12
  EXPECT_EQ(r.h.At(21, 24).ch, 219);                  // 5: two cells, level with mark 1
  EXPECT_EQ(r.h.At(20, 24).ch, ' ');
  EXPECT_EQ(r.h.At(5, 58).ch, 219);                                        // 39: capped at row 5
  for (int row = 5; row <= 22; ++row) EXPECT_EQ(r.h.At(row, 57).ch, ' ');  // 38: never drawn
  for (int row = 5; row <= 22; ++row) EXPECT_EQ(r.h.At(row, 19).ch, ' ');  // 0 and 00: nothing
}

TEST(OverdueNumbers, RealHistoryFromSeveralStartingPoints) {
  const std::vector<Drawing> all = ShippedHistory();
  ASSERT_GT(all.size(), 10000u);
  for (std::size_t skip : {std::size_t{0}, std::size_t{1}, std::size_t{250}, std::size_t{7000}, all.size() - 3}) {
    SCOPED_TRACE("from drawing " + std::to_string(skip));
    OverdueRun r({all.begin() + static_cast<std::ptrdiff_t>(skip), all.end()});
    ASSERT_TRUE(r.ShowUntilKeyWait());
    ExpectBars(r.h, r.drawings);
  }
}

TEST(OverdueNumbers, EmptyListDrawsNoBarsAndStillWaits) {
  OverdueRun r({});
  ASSERT_TRUE(r.ShowUntilKeyWait());
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) EXPECT_NE(r.h.At(row, col).ch, 219) << row << "," << col;
  }
  EXPECT_EQ(r.h.Text(2, 32, 16), "OVER-DUE NUMBERS");
  EXPECT_EQ(r.h.Text(10, 62, 13), "Press any key");
}

TEST(OverdueNumbers, AKeyReturnsWithTheWholeScreenForTextAndEveryVisitStartsAfresh) {
  OverdueRun r({{"01/07/98 3 12 19 27 35", {3, 12, 19, 27, 35}}});
  r.h.Keys({"x"});
  EXPECT_FALSE(r.ShowUntilKeyWait());
  EXPECT_EQ(r.h.pc.display.mode(), machine::VideoMode::Graphics640x200x16);
  EXPECT_EQ(r.h.pc.console.band_top(), 1);
  EXPECT_EQ(r.h.pc.console.band_bottom(), 25);

  // The next visit sees a list where 3 is older: its bar must grow, not be
  // passed over as already placed.
  r.drawings = {{"01/10/98 4", {4}}, {"01/07/98 3 12 19 27 35", {3, 12, 19, 27, 35}}};
  ASSERT_TRUE(r.ShowUntilKeyWait());
  ExpectBars(r.h, r.drawings);
  EXPECT_EQ(r.h.At(21, 22).ch, 219);
}

TEST(OverdueNumbers, ADisplayWithoutTheModeIsRefusedBeforeAnythingIsDrawn) {
  OverdueRun r(TrickyHistory());
  r.h.presenter.set_display_class(machine::DisplayClass::Monochrome);
  try {
    r.ShowUntilKeyWait();
    FAIL() << "no failure";
  } catch (const machine::Failure& f) {
    EXPECT_EQ(f.error_class(), machine::ErrorClass::Other);
  }
  EXPECT_EQ(r.h.pc.display.mode(), machine::VideoMode::Text80x25);
}

}  // namespace
}  // namespace korvanda
