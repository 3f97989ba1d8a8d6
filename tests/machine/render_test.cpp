/*
 * Draws small hand-made screens into an Image and compares single pixels with known colours, in
 * text and graphics modes. Each test fills a Display first, because cells, palette, DAC and cursor
 * are read when RenderDisplay runs; a later change shows after the next call. Cell rows and
 * columns count from 1, pixels from 0. ScreenPicture is checked apart, as it returns Rgb values
 * and takes no blink phase.
 */
#include "machine/render.h"

#include <gtest/gtest.h>

#include <cstring>

#include "machine/fonts.h"

namespace korvanda::machine {
namespace {

std::uint32_t At(const Image& img, int x, int y) { return img.pixels[static_cast<std::size_t>(y * img.width + x)]; }

// Gives the 0xRRGGBB form that pixels have in the default order, so {255, 255, 85} becomes
// 0xFFFF55.
std::uint32_t Pack(Rgb c) { return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b; }

constexpr std::uint8_t kFullBlock = 0xDB;

TEST(Render, TextCellsInTheTallFontThroughThePaletteRegisters) {
  Display d;
  d.cursor().visible = false;
  d.set_cell(2, 3, Cell{'A', MakeAttr(14, 6)});
  d.SetPaletteEntry(1, 4);  // blue shows as red
  d.set_cell(25, 80, Cell{kFullBlock, MakeAttr(12, 1)});
  Image img;
  RenderDisplay(d, BlinkPhase{}, img);
  ASSERT_EQ(img.width, 640);
  ASSERT_EQ(img.height, 400);
  const Font& font = BuiltinFont(2);
  // Row 2, column 3 starts at pixel (16, 16), with cells 8 wide and 16 high.
  const int x0 = 2 * 8, y0 = 1 * 16;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Bit 7 of a font row is the leftmost pixel, so the mask moves right as x grows.
      const bool set = font.Row('A', y) & (0x80 >> x);
      ASSERT_EQ(At(img, x0 + x, y0 + y), set ? 0xFFFF55u : 0xAA5500u) << x << "," << y;  // yellow on brown
    }
  }
  EXPECT_EQ(At(img, 639, 399), 0xFF5555u);
  EXPECT_EQ(At(img, 0, 0), 0x000000u);
  // Palette entry 0 shown as colour 7.
  d.SetPaletteEntry(0, 7);
  RenderDisplay(d, BlinkPhase{}, img);
  EXPECT_EQ(At(img, 0, 0), 0xAAAAAAu);
}

TEST(Render, BlinkAndCursorFollowThePhase) {
  Display d;
  d.set_cell(1, 1, Cell{kFullBlock, 0x8E});  // blinking yellow on black
  d.cursor() = CursorState{3, 4, true, 6, 7};
  // A blank in the cursor's cell means that lit pixels there come from the cursor, in the cell's
  // foreground 7.
  d.set_cell(3, 4, Cell{' ', 0x07});
  Image on, off;
  RenderDisplay(d, BlinkPhase{true, true}, on);
  RenderDisplay(d, BlinkPhase{false, false}, off);
  EXPECT_EQ(At(on, 0, 0), 0xFFFF55u);
  EXPECT_EQ(At(off, 0, 0), 0x000000u);
  // Scan lines 6-7 of the BIOS's 8 are lines 12-15 of a 16-line cell.
  const int cx = 3 * 8, cy = 2 * 16;
  EXPECT_EQ(At(on, cx, cy + 12), 0xAAAAAAu);
  EXPECT_EQ(At(on, cx, cy + 15), 0xAAAAAAu);
  EXPECT_EQ(At(on, cx, cy + 11), 0x000000u);
  EXPECT_EQ(At(off, cx, cy + 12), 0x000000u);
}

TEST(Render, GraphicsAtTheirOwnSizeThroughTheDac) {
  Display d;
  d.SetMode(VideoMode::Graphics320x200x256);
  // DAC levels run from 0 to 63, so 63 must come out as a full 0xFF.
  d.SetDac(200, 63, 0, 63);
  d.set_pixel(319, 199, 200);
  Image img;
  RenderDisplay(d, BlinkPhase{}, img);
  ASSERT_EQ(img.width, 320);
  ASSERT_EQ(img.height, 200);
  EXPECT_EQ(At(img, 319, 199), 0xFF00FFu);
  d.SetMode(VideoMode::Graphics640x200x16);
  d.set_pixel(0, 0, 12);
  RenderDisplay(d, BlinkPhase{}, img);
  EXPECT_EQ(img.height, 200);
  EXPECT_EQ(At(img, 0, 0), Pack(d.DacColour(12)));
}

// In a canvas's order each pixel holds the bytes R, G, B and 255: text with
// its cursor, and graphics.
TEST(Render, TheCanvasOrderHoldsTheSameColoursAsBytes) {
  Display d;
  d.set_cell(2, 3, Cell{'A', MakeAttr(14, 6)});
  d.cursor() = CursorState{2, 3, true, 6, 7};
  for (const VideoMode mode : {VideoMode::Text80x25, VideoMode::Graphics320x200x256}) {
    if (mode != VideoMode::Text80x25) {
      d.SetMode(mode);
      d.SetDac(200, 63, 20, 0);
      d.set_pixel(5, 7, 200);
    }
    Image rgb, rgba;
    rgba.order = PixelOrder::Rgba;
    RenderDisplay(d, BlinkPhase{}, rgb);
    RenderDisplay(d, BlinkPhase{}, rgba);
    // The sizes must agree first, as the loop indexes both images by the length of rgb.
    ASSERT_EQ(rgba.pixels.size(), rgb.pixels.size());
    for (std::size_t i = 0; i < rgb.pixels.size(); ++i) {
      std::uint8_t bytes[4];
      // Copying to bytes checks the order in memory, whatever the byte order of the host.
      std::memcpy(bytes, &rgba.pixels[i], 4);
      const std::uint32_t p = rgb.pixels[i];
      ASSERT_EQ(bytes[0], (p >> 16) & 0xFF) << i;
      ASSERT_EQ(bytes[1], (p >> 8) & 0xFF) << i;
      ASSERT_EQ(bytes[2], p & 0xFF) << i;
      ASSERT_EQ(bytes[3], 255) << i;
    }
  }
}

// A picture shows blinking text lit and leaves the cursor out.
TEST(Render, PictureLightsBlinkingTextAndLeavesTheCursorOut) {
  Display d;
  d.set_cell(1, 1, Cell{kFullBlock, 0x8E});
  d.cursor() = CursorState{3, 4, true, 0, 7};
  const std::vector<Rgb> px = ScreenPicture(d);
  ASSERT_EQ(px.size(), 640u * 400u);
  const auto& vga = VgaTextColours();
  EXPECT_EQ(px[0], vga[14]);
  // Middle of the cursor's cell: y = 2 * 16 + 8 = 40, x = 24. The cursor spans all eight scan
  // lines, so it would show here if drawn.
  EXPECT_EQ(px[static_cast<std::size_t>((2 * 16 + 8) * 640 + 3 * 8)], vga[0]);
}

}  // namespace
}  // namespace korvanda::machine
