/*
 * Tests the screen from the font bitmaps up to the text dump: glyph shapes, default colours,
 * drawing in the graphics modes, scrolling and the list of banners. Console tests change the mode
 * on the display first and then reset the console, which takes its colours and size from the new
 * mode. Several tests compare pixels with the font itself, so the font test is the ground the
 * others stand on. Banners are texts remembered beside the pixels, and they must vanish as soon as
 * their ink is touched.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "machine/fonts.h"
#include "machine/render.h"
#include "machine/replay.h"
#include "tests/support/harness.h"

namespace korvanda {
namespace {

using machine::BuiltinFont;
using machine::Display;
using machine::VideoMode;
using testing::Harness;

using Dac = machine::Dac6;

TEST(Fonts, EachFontHasItsHeightAndCodePage437Shapes) {
  for (int n = 0; n < 3; ++n) {
    const machine::Font& f = BuiltinFont(n);
    SCOPED_TRACE(f.height_px);
    // Each of the 256 characters takes one byte per pixel line, so an 8-line font has 2048 bytes.
    EXPECT_EQ(f.bytes.size(), static_cast<std::size_t>(256 * f.height_px));
    int full = 0, blank = 0, lit = 0, line = 0;
    for (int r = 0; r < f.height_px; ++r) {
      full += f.Row(0xDB, r) == 0xFF;  // full block
      // Characters 0 and 0xFF must be as empty as the space, on every line.
      blank += f.Row(' ', r) == 0 && f.Row(0, r) == 0 && f.Row(0xFF, r) == 0;
      lit += f.Row('A', r) != 0;
      line += f.Row(0xC4, r) == 0xFF;  // the single horizontal box line spans the cell
    }
    EXPECT_EQ(full, f.height_px);
    EXPECT_EQ(blank, f.height_px);
    EXPECT_GE(lit, f.height_px / 2);
    EXPECT_EQ(line, 1);
    // The upper half block fills exactly the top half.
    EXPECT_EQ(f.Row(0xDF, 0), 0xFF);
    EXPECT_EQ(f.Row(0xDF, f.height_px - 1), 0);
    // Characters the console fonts tend to merge or mix up stay distinct.
    const std::pair<std::uint8_t, std::uint8_t> distinct[] = {
        {0xC4, 0xCD}, {0xB3, 0xBA}, {0xDA, 0xC9}, {0x10, 0x1A}, {0x1E, 0x18}, {0xE0, 0xE1}, {0xE3, 0xF0},
    };
    for (const auto& [a, b] : distinct) {
      // Counts the lines on which both glyphs agree. They are distinct when at least one line
      // differs, so the count must stay below the height.
      int same = 0;
      for (int r = 0; r < f.height_px; ++r) same += f.Row(a, r) == f.Row(b, r);
      EXPECT_LT(same, f.height_px) << int(a) << " and " << int(b);
    }
    // A line above or below the glyph reads as empty, not as a line of the neighbouring character.
    EXPECT_EQ(f.Row('A', -1), 0);
    EXPECT_EQ(f.Row('A', f.height_px), 0);
  }
  // A font number outside 0 to 2 gives the 8-line font.
  EXPECT_EQ(BuiltinFont(7).height_px, 8);
  EXPECT_EQ(machine::FontOfHeight(16).height_px, 16);
}

TEST(Display, DefaultDacHoldsThePcColoursGreysAndHueRings) {
  const auto& dac = machine::VgaDefaultDac();
  // Components run from 0 to 63. From entry 32 on there are rings of 24 hues: three ever paler
  // ones at 32, 56 and 80, then the same three darker from 104 and darker still from 176. Entries
  // 248 to 255 are black.
  const std::vector<std::pair<int, Dac>> cases{
      {0, {0, 0, 0}},      {6, {42, 21, 0}},    {7, {42, 42, 42}},   {8, {21, 21, 21}},  {15, {63, 63, 63}},
      {16, {0, 0, 0}},     {23, {24, 24, 24}},  {31, {63, 63, 63}},  {32, {0, 0, 63}},   {33, {16, 0, 63}},
      {36, {63, 0, 63}},   {37, {63, 0, 47}},   {40, {63, 0, 0}},    {44, {63, 63, 0}},  {48, {0, 63, 0}},
      {52, {0, 63, 63}},   {55, {0, 16, 63}},   {56, {31, 31, 63}},  {80, {45, 45, 63}}, {103, {45, 49, 63}},
      {104, {0, 0, 28}},   {128, {14, 14, 28}}, {152, {20, 20, 28}}, {176, {0, 0, 16}},  {200, {8, 8, 16}},
      {224, {11, 11, 16}}, {247, {11, 12, 16}}, {248, {0, 0, 0}},    {255, {0, 0, 0}},
  };
  for (const auto& [i, want] : cases) EXPECT_EQ(dac[static_cast<std::size_t>(i)], want) << "entry " << i;

  Display d;
  d.SetMode(VideoMode::Graphics320x200x256);
  // The changed entry must not outlive the mode: the next SetMode brings back the default.
  // DacColour widens 6 bits to 8, so 63 becomes 255.
  d.SetDac(5, 1, 2, 3);
  d.SetMode(VideoMode::Graphics640x480x16);
  EXPECT_EQ(d.dac(5), dac[5]);
  EXPECT_EQ(d.DacColour(15), (machine::Rgb{255, 255, 255}));
}

// The glyph of `ch` drawn at the cell, set bits fg, clear bits bg.
void ExpectGlyph(const Display& d, int row, int col, std::uint8_t ch, int fg, int bg) {
  const auto& g = d.geometry();
  const machine::Font& font = machine::FontOfHeight(g.cell_height_px);
  // Differences are counted rather than checked one by one, so a wrong glyph gives one message and
  // not one for each pixel.
  int wrong = 0;
  for (int y = 0; y < g.cell_height_px; ++y) {
    for (int x = 0; x < 8; ++x) {
      // The top bit of a font byte is the leftmost pixel.
      const int want = (font.Row(ch, y) & (0x80 >> x)) ? fg : bg;
      wrong += d.pixel((col - 1) * 8 + x, (row - 1) * g.cell_height_px + y) != want;
    }
  }
  EXPECT_EQ(wrong, 0) << "glyph " << int(ch) << " at " << row << "," << col;
}

TEST(Display, ConsoleOutputDrawsGlyphsInEveryGraphicsMode) {
  struct Case {
    VideoMode mode;
    int fg, bg, row, col;
    std::uint8_t attr;
  };
  // The attribute can keep only the low four bits of each colour, while the pixels keep the whole
  // one. 133 is 0x85 and 254 is 0xFE, so the cell reads 0xE5.
  const Case cases[] = {
      {VideoMode::Graphics640x200x16, 1, 11, 24, 80, 0xB1},
      {VideoMode::Graphics640x480x16, 12, 0, 30, 1, 0x0C},
      {VideoMode::Graphics320x200x256, 133, 254, 25, 39, 0xE5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(machine::ModeName(c.mode));
    Harness h;
    h.pc.display.SetMode(c.mode);
    h.pc.console.Reset();
    EXPECT_EQ(h.pc.console.fg(), 15);
    h.pc.console.SetColors(c.fg, c.bg);
    h.pc.console.Locate(c.row, c.col);
    h.pc.console.Print("A\xDB");
    EXPECT_EQ(h.At(c.row, c.col), (machine::Cell{'A', c.attr}));
    ExpectGlyph(h.pc.display, c.row, c.col, 'A', c.fg, c.bg);
    // The full block goes on at the next column, or at the next line's start.
    const int next_row = c.col == h.pc.display.cols() ? c.row + 1 : c.row;
    // Only the first case wraps: column 80 is the last of 80, so the block lands on row 25, column
    // 1. The others go on at columns 2 and 40.
    const int next_col = c.col == h.pc.display.cols() ? 1 : c.col + 1;
    if (next_row <= h.pc.display.rows()) ExpectGlyph(h.pc.display, next_row, next_col, 0xDB, c.fg, c.bg);
  }
}

TEST(Display, ScrollingAGraphicsScreenMovesPixelsAndFillsWithTheBackground) {
  Harness h;
  h.pc.display.SetMode(VideoMode::Graphics320x200x256);
  h.pc.console.Reset();
  h.pc.console.SetColors(200, 100);
  h.pc.console.Locate(25, 1);
  h.pc.console.Print("Z");
  h.pc.console.NewLine();
  EXPECT_EQ(h.At(24, 1).ch, 'Z');
  ExpectGlyph(h.pc.display, 24, 1, 'Z', 200, 100);
  // Steps of 7 against cells 8 wide hit a different column of the cell each time.
  for (int x = 0; x < 320; x += 7) EXPECT_EQ(h.pc.display.pixel(x, 199), 100);
}

TEST(Display, SixteenColourModesKeepFourBitsAndOffScreenPixelsAreDropped) {
  Display d;
  d.SetMode(VideoMode::Graphics640x200x16);
  // 0x1C needs five bits; a 16-colour mode keeps the low four, 0x0C.
  d.set_pixel(639, 199, 0x1C);
  EXPECT_EQ(d.pixel(639, 199), 0x0C);
  d.set_pixel(640, 0, 3);
  d.set_pixel(-1, 5, 3);
  d.set_pixel(0, 200, 3);
  EXPECT_EQ(d.pixel(640, 0), 0);
  // A pixel past the right edge might turn up on another line if it were not dropped, so the whole
  // buffer is searched for its colour.
  EXPECT_EQ(std::count(d.pixels().begin(), d.pixels().end(), 3), 0);
}

TEST(Display, TextModeIsRestoredBlankInDefaultColours) {
  Harness h;
  h.pc.display.SetMode(VideoMode::Graphics320x200x256);
  h.pc.console.Reset();
  h.pc.console.SetColors(133, 254);
  h.pc.console.Print("xyz");
  h.pc.display.SetMode(VideoMode::Text80x25);
  h.pc.console.Reset();
  // Text mode has no pixel buffer, so the graphics picture must be gone and not just hidden.
  EXPECT_TRUE(h.pc.display.pixels().empty());
  EXPECT_EQ(h.At(1, 1), (machine::Cell{' ', 0x07}));
  EXPECT_EQ(h.pc.console.fg(), 7);
  EXPECT_EQ(h.pc.console.bg(), 0);
  EXPECT_TRUE(h.pc.display.banners().empty());
}

TEST(Display, APixelRunIsPutAsItsPixelsOneByOne) {
  // Clipped at both edges, masked in a 16-colour mode, a banner forgotten
  // only where the run's pixels on the screen touch its ink.
  for (const VideoMode mode : {VideoMode::Graphics320x200x256, VideoMode::Graphics640x480x16}) {
    // Both displays get the same pixels, one as runs and one singly, so set_pixel is the measure
    // for set_pixel_run.
    Display run, one_by_one;
    for (Display* d : {&run, &one_by_one}) {
      d->SetMode(mode);
      d->AddBanner({0, 40, 1, 1, "1"}, {0, 40, 3, 47});
      d->AddBanner({100, 40, 1, 1, "2"}, {100, 40, 107, 47});
    }
    const int width = run.geometry().width_px;
    const std::vector<std::uint8_t> colours = {0x1F, 0x22, 0x35, 0xF4, 0x07, 0x80};
    // The run at -4 has only its last two pixels on the screen, at 0 and 1, and they touch banner
    // "1". The one at width - 3 loses its last three. The one at (96, 39) passes just above the
    // ink of "2", and the last lies wholly above the screen.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{-4, 40}, {width - 3, 41}, {96, 39}, {5, 44}, {0, -1}}) {
      run.set_pixel_run(x, y, colours.data(), static_cast<int>(colours.size()));
      for (std::size_t i = 0; i < colours.size(); ++i) one_by_one.set_pixel(x + static_cast<int>(i), y, colours[i]);
    }
    EXPECT_EQ(run.pixels(), one_by_one.pixels());
    ASSERT_EQ(run.banners().size(), one_by_one.banners().size());
    ASSERT_EQ(run.banners().size(), 1u);
    EXPECT_EQ(run.banners()[0].text, "2");
  }
}

TEST(Display, BannersAreForgottenWhenDrawnOverClearedOrScrolledAway) {
  Display d;
  d.SetMode(VideoMode::Graphics320x200x256);
  // The second argument is the ink, with its last column and line included. The text starts at x
  // 10, but its leading space draws nothing, so the ink starts at 18.
  d.AddBanner({10, 20, 1, 1, " 7"}, {18, 20, 25, 27});
  d.AddBanner({100, 20, 1, 1, "23"}, {100, 20, 115, 27});
  d.set_pixel(17, 20, 1);  // beside the ink: kept
  EXPECT_EQ(d.banners().size(), 2u);
  // The bottom right corner still belongs to the ink.
  d.set_pixel(25, 27, 1);
  ASSERT_EQ(d.banners().size(), 1u);
  EXPECT_EQ(d.banners()[0].text, "23");
  // Text output over it forgets it too.
  d.set_cell(3, 13, machine::Cell{'x', 0x0F});
  EXPECT_TRUE(d.banners().empty());

  // A whole-screen scroll carries a banner up a text row, until it would
  // leave the screen.
  d.AddBanner({0, 8, 2, 2, "AB"}, {0, 8, 31, 23});
  d.ScrollUp(1, 1, 25, 40, 0);
  ASSERT_EQ(d.banners().size(), 1u);
  EXPECT_EQ(d.banners()[0].y, 0);
  d.ScrollUp(1, 1, 25, 40, 0);
  EXPECT_TRUE(d.banners().empty());

  d.AddBanner({0, 100, 1, 1, "X"}, {0, 100, 7, 107});
  d.Clear(0, 0);
  EXPECT_TRUE(d.banners().empty());
}

TEST(Display, DumpListsBannerTextsInGraphicsModes) {
  Display d;
  d.SetMode(VideoMode::Graphics320x200x256);
  d.AddBanner({13, 155, 1, 1, " 7"}, {21, 155, 28, 162});
  d.AddBanner({5, 6, 2, 3, "\xF8\xDB"}, {5, 6, 30, 30});
  std::istringstream in(machine::DumpScreen(d));
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(in, line)) lines.push_back(line);
  // Banners come last, after 2 + 25 + 25 = 52 other lines.
  ASSERT_EQ(lines.size(), 2u + 25 + 25 + 2);
  EXPECT_EQ(lines[0], "mode graphics 320x200x256");
  // The dump gives the banner's own position, 13, and not that of its ink, 21. The leading space
  // of the text is kept, hence two spaces before the 7.
  EXPECT_EQ(lines[52], "banner 13 155 1 1  7");
  // The text is stored as code page 437 bytes and written as UTF-8: 0xF8 is the degree sign, 0xDB
  // the full block.
  EXPECT_EQ(lines[53], "banner 5 6 2 3 °█");
}

}  // namespace
}  // namespace korvanda
