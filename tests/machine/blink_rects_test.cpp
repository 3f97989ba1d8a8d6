#include "machine/render.h"

#include <gtest/gtest.h>

#include <array>

#include "machine/display.h"

namespace korvanda::machine {
namespace {

TEST(BlinkRects, BlinkingCellsInTheirBackgroundAndTheCursorInItsForeground) {
  Display d;
  d.cursor() = CursorState{3, 4, true, 6, 7};
  d.set_cell(3, 4, Cell{' ', MakeAttr(14, 1)});
  d.set_cell(1, 2, Cell{'A', 0x8E});    // blinking yellow on black
  d.set_cell(25, 80, Cell{'B', 0xC7});  // blinking white on red
  const std::vector<BlinkRect> got = BlinkRects(d);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].kind, BlinkRect::Kind::HiddenText);
  EXPECT_EQ((std::array{got[0].x, got[0].y, got[0].width, got[0].height}), (std::array{8, 0, 8, 16}));
  EXPECT_EQ(got[0].rgb, 0x000000u);
  EXPECT_EQ((std::array{got[1].x, got[1].y}), (std::array{632, 384}));
  EXPECT_EQ(got[1].rgb, 0xAA0000u);
  // Scan lines 6-7 of the BIOS's 8 are lines 12-15 of the 16-line cell.
  EXPECT_EQ(got[2].kind, BlinkRect::Kind::Cursor);
  EXPECT_EQ((std::array{got[2].x, got[2].y, got[2].width, got[2].height}), (std::array{24, 44, 8, 4}));
  EXPECT_EQ(got[2].rgb, 0xFFFF55u);

  // The cursor the picture draws in the "on" phase is the cursor's rectangle.
  Image on;
  RenderDisplay(d, BlinkPhase{true, true}, on);
  EXPECT_EQ(on.pixels[static_cast<std::size_t>(44 * 640 + 24)], 0xFFFF55u);
  EXPECT_EQ(on.pixels[static_cast<std::size_t>(43 * 640 + 24)], 0x0000AAu);
}

TEST(BlinkRects, NothingBlinksInGraphicsOrWithTheCursorHidden) {
  Display d;
  d.cursor().visible = false;
  EXPECT_TRUE(BlinkRects(d).empty());
  d.cursor().visible = true;
  d.cursor().start_line = 0x20;  // the BIOS's "no cursor" shape
  EXPECT_TRUE(BlinkRects(d).empty());
  d.SetMode(VideoMode::Graphics640x200x16);
  d.set_cell(1, 1, Cell{'A', 0x8E});
  EXPECT_TRUE(BlinkRects(d).empty());
}

}  // namespace
}  // namespace korvanda::machine
