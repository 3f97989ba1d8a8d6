/*
 * Checks how ReserveScreenBuffers and ReleaseScreenBuffers size, count and give back the two
 * images in a ScreenBufferState. Reserve answers through its result argument: 0 with both images
 * held, -1 or 3 for a refused size, 2 when memory is short.
 */
#include "textwin/screen_buffers.h"

#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace korvanda {
namespace {

using textwin::ReleaseScreenBuffers;
using textwin::ReserveScreenBuffers;
using textwin::ScreenBufferState;

TEST(ScreenBuffers, SizesOutsideTheLimitsAreRefused) {
  // A cell takes two bytes, so 180 x 181 needs 65160.
  const struct {
    int rows, cols, want;
  } cases[] = {
      {25, 80, 0},   {0, 80, -1},   {25, 0, -1},    {256, 1, -1},
      {1, 256, -1},  {-25, 80, -1}, {181, 181, -1},  // 65522 bytes
      {180, 181, 0},                                 // 65160 bytes
      {159, 103, 3},                                 // 32754 bytes: the signed 16-bit check
      {1, 255, 0},
  };
  for (const auto& c : cases) {
    ScreenBufferState s;
    // 99 is no expected answer, so a result left unset would show.
    int result = 99;
    ReserveScreenBuffers(s, c.rows, c.cols, result);
    EXPECT_EQ(result, c.want) << c.rows << " x " << c.cols;
    EXPECT_EQ(s.image != nullptr, c.want == 0);
  }
}

TEST(ScreenBuffers, TwoBlankImagesAreHeldUntilReleasedOnce) {
  testing::Harness h;
  ScreenBufferState s;
  s.available_bytes = 10000;
  int result = 99;
  ReserveScreenBuffers(s, 25, 80, result);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(s.block_bytes, 4000u);
  // 10000 less two images of 4000.
  EXPECT_EQ(s.available_bytes, 2000u);
  // Characters lie at even offsets and attributes at odd ones; 3999 is the last attribute.
  EXPECT_EQ(s.image[0], ' ');
  EXPECT_EQ(s.image[1], 7);
  EXPECT_EQ(s.image[3999], 7);
  EXPECT_TRUE(s.screen.in_use);
  EXPECT_EQ(s.screen.rows, 25);
  EXPECT_EQ(s.order_count, 1);
  // A shape other than 6 to 7, so that the release can be seen to change it.
  h.pc.console.SetCursorShape(1, 8);
  ReleaseScreenBuffers(s, h.pc.console);
  EXPECT_EQ(s.image, nullptr);
  EXPECT_EQ(s.working, nullptr);
  EXPECT_EQ(s.available_bytes, 10000u);
  EXPECT_EQ(h.pc.display.cursor().start_line, 6);
  EXPECT_EQ(h.pc.display.cursor().end_line, 7);
  // With nothing held, a second release must not add the 8000 bytes again.
  ReleaseScreenBuffers(s, h.pc.console);
  EXPECT_EQ(s.available_bytes, 10000u);
}

TEST(ScreenBuffers, NoBlockLeftGivesTwoAndKeepsNothing) {
  // 3999 is one byte short of the first image; 7999 fits the first and is one short for the
  // second.
  for (std::size_t available : {std::size_t{3999}, std::size_t{7999}}) {
    ScreenBufferState s;
    s.available_bytes = available;
    int result = 99;
    ReserveScreenBuffers(s, 25, 80, result);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(s.image, nullptr);
    EXPECT_EQ(s.working, nullptr);
    EXPECT_EQ(s.available_bytes, available) << "the first block goes back when the second fails";
  }
}

}  // namespace
}  // namespace korvanda
