/*
 * Checks the drawing services against the emulated display: mode switches, banners, lines, boxes,
 * fonts, the palette and text printed in graphics mode. Most tests fill a screen with one
 * background colour, draw in another, and compare the pixels that changed with a set worked out by
 * hand or from the built-in font. The display also keeps a text cell for each printed character
 * and a record of each banner, so both are checked beside the pixels. Colours, font and text
 * position persist between calls, so the order of the calls within a test matters.
 */
#include "graphics/graphics.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <utility>

#include "machine/fonts.h"
#include "tests/support/harness.h"

namespace korvanda {
namespace {

using graphics::Graphics;
using graphics::GraphicsState;
using Points = std::set<std::pair<int, int>>;

// The background is 254; a test must draw in another colour, or Drawn will not see its pixels.
struct Screen13 {
  Screen13() {
    g.SetMode13(1);
    g.SetColors(0, 254);
    g.ClearGraphics();
  }
  // Every pixel that is not the background.
  Points Drawn() const {
    Points p;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        if (h.pc.display.pixel(x, y) != 254) p.insert({x, y});
      }
    }
    return p;
  }
  testing::Harness h;
  GraphicsState st;
  // g is built from h.pc and st, which must therefore be declared before it.
  Graphics g{h.pc, st};
};

// The set bits of a text's glyphs in font 0, each as an xs x ys block.
Points Glyphs(std::string_view text, int x, int y, int xs, int ys) {
  Points p;
  const machine::Font& f = machine::BuiltinFont(0);
  for (std::size_t i = 0; i < text.size(); ++i) {
    for (int j = 0; j < 8; ++j) {
      for (int k = 0; k < 8; ++k) {
        // Bit 7 is a glyph's leftmost pixel. The cast keeps characters above 127, such as 0xDB,
        // from becoming negative row lookups.
        if (!(f.Row(static_cast<std::uint8_t>(text[i]), j) & (0x80 >> k))) continue;
        for (int a = 0; a < xs; ++a) {
          // Scaling spreads the cells as well as the dots: at xs = 2, column 3 of the second
          // character starts at (8 + 3) * 2 = 22 and covers 22 and 23.
          for (int b = 0; b < ys; ++b) p.insert({x + (static_cast<int>(i) * 8 + k) * xs + a, y + j * ys + b});
        }
      }
    }
  }
  return p;
}

TEST(Graphics, DetectAdapterReportsVgaOrAMonochromeAdapter) {
  testing::Harness h;
  GraphicsState st;
  // Starting values that differ from the expected ones, so that both must be set by the call.
  int type = 0, mono = -1;
  Graphics(h.pc, st).DetectAdapter(type, mono);
  EXPECT_EQ(type, 6);
  EXPECT_EQ(mono, 0);
  h.presenter.set_display_class(machine::DisplayClass::Monochrome);
  Graphics(h.pc, st).DetectAdapter(type, mono);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(mono, 1);
}

TEST(Graphics, ModeSwitchesGoToTheWideModeAndBackToTextKeepingTheColours) {
  Screen13 s;
  EXPECT_EQ(s.h.pc.display.mode(), machine::VideoMode::Graphics320x200x256);
  // Only the low byte of a colour counts: 300 becomes 44 and -1 becomes 255.
  s.g.SetColors(300, -1);
  s.g.SetMode4(0);
  EXPECT_EQ(s.h.pc.display.mode(), machine::VideoMode::Text80x25);
  EXPECT_EQ(s.h.At(1, 1), (machine::Cell{' ', 0x07}));
  int fg = 0, bg = 0;
  s.g.GetColors(fg, bg);
  EXPECT_EQ(fg, 44);
  EXPECT_EQ(bg, 255);
  // SetMode4 leads to the same 256-colour mode as SetMode13, not to a four-colour one.
  s.g.SetMode4(1);
  EXPECT_EQ(s.h.pc.display.mode(), machine::VideoMode::Graphics320x200x256);
  s.g.SetMode13(0);
  EXPECT_EQ(s.h.pc.display.mode(), machine::VideoMode::Text80x25);
}

TEST(Graphics, BannerDrawsSetBitsOnlyAtEveryScale) {
  struct Case {
    std::string_view text;
    int xscale, yscale;  // as passed
    int xs, ys;          // block each set bit becomes
  };
  // A scale of 0 draws like 1. The two blanks set no pixel at all but must still leave a banner
  // record.
  const Case cases[] = {
      {" 7", 1, 1, 1, 1}, {" 7", 0, 0, 1, 1},    {" 7", 0, 1, 1, 1},
      {"23", 2, 1, 2, 1}, {"A\xDB", 3, 2, 3, 2}, {"  ", 4, 4, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.xscale) + "x" + std::to_string(c.yscale));
    Screen13 s;
    s.g.SetColors(133, 254);
    // The top moves up with the scale so that the text always ends on row 154: at ys = 2 it covers
    // 139 to 154.
    s.g.Banner(c.text, 13, 155 - 8 * c.ys, c.xscale, c.yscale);
    EXPECT_EQ(s.Drawn(), Glyphs(c.text, 13, 155 - 8 * c.ys, c.xs, c.ys));
    for (const auto& [x, y] : s.Drawn()) ASSERT_EQ(s.h.pc.display.pixel(x, y), 133);
    ASSERT_EQ(s.h.pc.display.banners().size(), 1u);
    // The record keeps the scales as they were passed, so a 0 stays 0 here although it was drawn
    // as 1.
    EXPECT_EQ(s.h.pc.display.banners()[0],
              (machine::BannerText{13, 155 - 8 * c.ys, c.xscale, c.yscale, std::string(c.text)}));
  }
}

TEST(Graphics, BannerOfABlankAndSevenLeavesTheFirstCellEmpty) {
  Screen13 s;
  s.g.SetColors(133, 254);
  s.g.Banner(" 7", 13, 155, 1, 1);
  int lo = 999, hi = -1;
  for (const auto& [x, y] : s.Drawn()) {
    lo = std::min(lo, x);
    hi = std::max(hi, x);
    EXPECT_GE(y, 155);
    EXPECT_LE(y, 162);
  }
  // The blank takes columns 13 to 20, so the 7 must lie within the second cell, 21 to 28.
  EXPECT_GE(lo, 21);
  EXPECT_LE(hi, 28);
  // In a taller font the same call draws the taller glyph.
  Screen13 t;
  t.g.SetFont(2);
  t.g.SetColors(133, 254);
  t.g.Banner("7", 0, 0, 1, 1);
  int bottom = 0;
  for (const auto& p : t.Drawn()) bottom = std::max(bottom, p.second);
  // A pixel below row 7 cannot come from the 8-row font; row 15 is the last of the 16-row one.
  EXPECT_GT(bottom, 7);
  EXPECT_LE(bottom, 15);
}

TEST(Graphics, LinesIncludeBothEndsWhicheverWayTheyRun) {
  const struct {
    std::array<int, 4> ends;
    Points want;
  } cases[] = {
      {{0, 0, 3, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {{3, 3, 0, 0}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {{0, 0, 5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
      {{5, 2, 0, 0}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
      {{0, 0, 2, 5}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
      {{0, 5, 5, 3}, {{0, 5}, {1, 5}, {2, 4}, {3, 4}, {4, 3}, {5, 3}}},
      {{7, 9, 7, 6}, {{7, 6}, {7, 7}, {7, 8}, {7, 9}}},
      {{9, 1, 6, 1}, {{6, 1}, {7, 1}, {8, 1}, {9, 1}}},
      {{4, 4, 4, 4}, {{4, 4}}},
  };
  for (const auto& c : cases) {
    Screen13 s;
    s.g.SetColors(9, 254);
    s.g.DrawLine(c.ends[0], c.ends[1], c.ends[2], c.ends[3]);
    EXPECT_EQ(s.Drawn(), c.want) << c.ends[0] << "," << c.ends[1] << " - " << c.ends[2] << "," << c.ends[3];
  }
}

TEST(Graphics, BoxesFillOrOutlineTheSameRectangleForAnyCornerOrder) {
  Screen13 a, b, c;
  for (Screen13* s : {&a, &b, &c}) s->g.SetColors(7, 254);
  a.g.DrawBox(5, 5, 10, 10, 1);
  b.g.DrawBox(10, 10, 5, 5, 1);
  c.g.DrawBox(10, 5, 5, 10, 1);
  // Both corners belong to the box: 5 to 10 is 6 pixels, so 6 x 6 = 36.
  EXPECT_EQ(a.Drawn().size(), 36u);
  EXPECT_EQ(a.Drawn(), b.Drawn());
  EXPECT_EQ(a.Drawn(), c.Drawn());
  Screen13 o;
  o.g.SetColors(7, 254);
  o.g.DrawBox(10, 10, 5, 5, 0);
  const Points edges = o.Drawn();
  // Four sides of 6 pixels, less the 4 corners that would count twice.
  EXPECT_EQ(edges.size(), 20u);
  EXPECT_TRUE(edges.count({5, 5}) && edges.count({10, 10}) && edges.count({5, 10}) && !edges.count({7, 7}));
}

TEST(Graphics, DrawingOffTheScreenWritesNothingOutsideIt) {
  Screen13 s;
  s.g.SetColors(1, 254);
  s.g.PutPixel(-1, 0);
  s.g.PutPixel(320, 199);
  s.g.PutPixel(0, 200);
  s.g.DrawLine(-50, -50, 400, 260);
  s.g.DrawBox(300, 180, 340, 220, 1);
  s.g.Banner("88", 310, 195, 4, 4);
  // The part of the box that is on the screen is still drawn, so shapes are clipped and not
  // dropped.
  EXPECT_EQ(s.g.GetPixel(319, 199), 1);
  // Reading outside the screen gives 0, neither the background nor a pixel of a neighbouring row.
  EXPECT_EQ(s.g.GetPixel(-1, 0), 0);
  EXPECT_EQ(s.h.pc.display.pixels().size(), 64000u);
}

TEST(Graphics, FontsAreSelectedByNumberWithZeroForAnyOther) {
  Screen13 s;
  const std::pair<int, int> cases[] = {{0, 8}, {1, 14}, {2, 16}, {7, 8}, {-1, 8}, {3, 8}};
  for (const auto& [n, height] : cases) {
    s.g.SetFont(n);
    // Of these fonts only number 0 is 8 rows high, so a height of 8 means that the number fell
    // back to 0.
    EXPECT_EQ(s.g.GetFont(), height == 8 ? 0 : n);
    EXPECT_EQ(s.g.FontHeight(), height);
  }
  s.g.SetFont(1);
  EXPECT_EQ(s.g.FontByte('A', 5), machine::BuiltinFont(1).Row('A', 5));
  EXPECT_EQ(s.g.FontByte(0xDB, 13), 0xFF);
  // The font has 14 rows, 0 to 13. Its solid block fills the last one, and a row past the end
  // reads as 0.
  EXPECT_EQ(s.g.FontByte(0xDB, 14), 0);
  EXPECT_EQ(Graphics::BitMask(0), 1);
  EXPECT_EQ(Graphics::BitMask(7), 128);
  EXPECT_EQ(Graphics::BitMask(15), 32768);
  // Bits 0 to 15 have a mask; 16 is the first number without one.
  EXPECT_EQ(Graphics::BitMask(16), 0);
}

TEST(Graphics, PaletteEntriesGoFromEightToSixBitsAndBack) {
  Screen13 s;
  std::vector<std::uint8_t> pal(1024, 0);
  pal[0] = 255;  // blue
  pal[1] = 128;  // green
  pal[2] = 0;    // red
  // The fourth byte of an entry is not a colour. It is given a value here to show that it is
  // ignored, and it is saved as 0 below.
  pal[3] = 77;
  pal[4 * 255 + 2] = 7;
  s.g.LoadPalette(pal, 256);
  EXPECT_EQ(s.h.pc.display.dac(0), (machine::Dac6{0, 32, 63}));
  EXPECT_EQ(s.h.pc.display.dac(255), (machine::Dac6{1, 0, 0}));
  std::vector<std::uint8_t> back(1024, 9);
  s.g.SavePalette(back, 1);
  // The two low bits are lost on the way: 255 is stored as 63 and returns as 63 * 4 = 252. The 9
  // after the first entry shows that a count of 1 writes just four bytes.
  EXPECT_EQ((std::vector<std::uint8_t>(back.begin(), back.begin() + 5)),
            (std::vector<std::uint8_t>{252, 128, 0, 0, 9}));

  // Counts outside 1-256 are clamped, and never read past the buffer.
  const std::vector<std::uint8_t> one{4, 8, 12, 0};
  // A count of 0 loads one entry.
  s.g.LoadPalette(one, 0);
  EXPECT_EQ(s.h.pc.display.dac(0), (machine::Dac6{3, 2, 1}));
  s.g.LoadPalette(one, 900);
  // The buffer ends after one entry, so entry 255 keeps what the first load gave it.
  EXPECT_EQ(s.h.pc.display.dac(255), (machine::Dac6{1, 0, 0}));
  s.g.SavePalette(back, 900);
  // 7 was stored as 1 and returns as 4. Reaching this entry shows that 900 was taken as 256.
  EXPECT_EQ(back[4 * 255 + 2], 4);
}

TEST(Graphics, PrintGraphicsDrawsGlyphsInCellsOfEightPixels) {
  Screen13 s;
  s.g.SetColors(133, 149);
  s.g.SetTextPos(25, 1);
  s.g.PrintGraphics(" <space> change numbers    <enter> menu");
  EXPECT_EQ(s.h.Row(25), " <space> change numbers    <enter> menu ");
  const machine::Font& f = machine::BuiltinFont(0);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // '<' is the second character of row 25, so its cell starts at x = 8, y = 24 * 8 = 192.
      // Unlike a banner, printed text also paints the background of its cells.
      EXPECT_EQ(s.g.GetPixel(8 + x, 192 + y), (f.Row('<', y) & (0x80 >> x)) ? 133 : 149);
    }
  }
  // The text attribute has four bits for each colour: 133 is 0x85 and 149 is 0x95, so both come
  // down to 5.
  EXPECT_EQ(s.h.At(25, 2).attr, 0x55);
  // 39 characters leave the text position on the last column.
  EXPECT_EQ(s.h.pc.display.cursor().row, 25);
  EXPECT_EQ(s.h.pc.display.cursor().col, 40);
}

TEST(Graphics, PrintGraphicsControlCharacters) {
  auto pos = [](const Screen13& s) { return std::pair{s.h.pc.display.cursor().row, s.h.pc.display.cursor().col}; };
  {
    Screen13 s;
    s.g.SetColors(15, 1);
    s.g.SetTextPos(3, 5);
    s.g.PrintGraphics("AB\rC");
    // The return goes to column 1 of the same row and erases nothing, so AB stays in columns 5 and
    // 6.
    EXPECT_EQ(s.h.Text(3, 1, 6), "C   AB");
    s.g.PrintGraphics("\n");
    // A new line moves down and keeps the column, which is 2 after the C.
    EXPECT_EQ(pos(s), (std::pair{4, 2}));
    // Three steps back from column 2 stop at column 1 and do not climb to the row above.
    s.g.PrintGraphics("\b\b\bD");
    EXPECT_EQ(s.h.At(4, 1).ch, 'D');
    s.g.PrintGraphics("\t");  // column 1 (0-based) to 8
    EXPECT_EQ(pos(s), (std::pair{4, 9}));
    // A tab prints blanks in the current colours; it does not merely skip the cells.
    EXPECT_EQ(s.h.At(4, 5), (machine::Cell{' ', 0x1F}));
    EXPECT_EQ(s.g.GetPixel(5 * 8, 3 * 8), 1);
    s.g.SetTextPos(4, 34);  // column 33: the next tab stop would be 40
    s.g.PrintGraphics("\t");
    EXPECT_EQ(pos(s), (std::pair{5, 1}));
    s.g.PrintGraphics("\x0B");  // teletype glyph on black
    EXPECT_EQ(s.h.At(5, 1).ch, 0x0B);
    EXPECT_EQ(s.g.GetPixel(0, 32), 0);
    EXPECT_EQ(pos(s), (std::pair{5, 2}));
    // None of the control characters so far has made a sound; the bell then makes one and leaves
    // the position alone.
    EXPECT_TRUE(s.h.sound.lines().empty());
    s.g.PrintGraphics("\a");
    EXPECT_EQ(s.h.sound.lines().size(), 1u);
    EXPECT_EQ(pos(s), (std::pair{5, 2}));
    s.g.Banner("X", 100, 100, 1, 1);
    s.g.PrintGraphics("\f");
    EXPECT_EQ(pos(s), (std::pair{1, 1}));
    // This pixel belongs to row 4, so the form feed has cleared the screen to the background
    // colour as well as moving to the top.
    EXPECT_EQ(s.g.GetPixel(0, 24), 1);
    EXPECT_EQ(s.h.At(3, 5).ch, ' ');
    EXPECT_TRUE(s.h.pc.display.banners().empty());
  }
  {
    // A full row wraps; a new line on the last row scrolls the whole screen.
    Screen13 s;
    s.g.SetColors(15, 1);
    s.g.SetTextPos(1, 1);
    s.g.PrintGraphics("top");
    s.g.SetTextPos(25, 1);
    s.g.PrintGraphics(std::string(40, 'x'));
    // The fortieth character fills the last row and wraps at once, which scrolls the row of x up
    // to 24 and leaves 25 blank.
    EXPECT_EQ(pos(s), (std::pair{25, 1}));
    EXPECT_EQ(s.h.Row(24), std::string(40, 'x'));
    EXPECT_EQ(s.h.Row(25), std::string(40, ' '));
    EXPECT_EQ(s.g.GetPixel(0, 199), 1);
    s.g.PrintGraphicsLine("y");
    // PrintGraphicsLine adds a new line after its text, so y scrolls up as soon as it is printed.
    EXPECT_EQ(s.h.At(24, 1).ch, 'y');
    EXPECT_EQ(s.h.At(23, 1).ch, 'x');
    EXPECT_EQ(pos(s), (std::pair{25, 1}));
    s.g.PrintGraphics("\n");
    EXPECT_EQ(s.h.At(23, 1).ch, 'y');
    EXPECT_EQ(s.h.Row(1), std::string(40, ' '));
  }
}

TEST(Graphics, BannersLastUntilSomethingIsDrawnOverThem) {
  Screen13 s;
  s.g.SetColors(133, 254);
  s.g.Banner(" 7", 13, 155, 1, 1);
  s.g.Banner(" 23", 49 - 3, 136, 1, 1);
  ASSERT_EQ(s.h.pc.display.banners().size(), 2u);
  // The wipe of the first number's place.
  s.g.SetColors(255, 255);
  // The box covers columns 18 to 32 and rows 154 to 162. It covers only part of the first banner's
  // cells, which start at column 13, and that is enough to end it; the second banner lies above,
  // on rows 136 to 143.
  s.g.DrawBox(13 + 5, 155 - 1, 13 + 19, 155 + 7, 1);
  ASSERT_EQ(s.h.pc.display.banners().size(), 1u);
  EXPECT_EQ(s.h.pc.display.banners()[0].text, " 23");
  // A new banner over an old one takes its place.
  s.g.SetColors(133, 254);
  // It starts three columns to the right of the old banner but overlaps it, so places need not
  // match for the old one to go.
  s.g.Banner(" 5", 49, 136, 1, 1);
  ASSERT_EQ(s.h.pc.display.banners().size(), 1u);
  EXPECT_EQ(s.h.pc.display.banners()[0].text, " 5");
  s.g.ClearGraphics();
  EXPECT_TRUE(s.h.pc.display.banners().empty());
  s.g.Banner("9", 0, 0, 1, 1);
  // Setting the mode again drops the banners, even when that mode is already on.
  s.g.SetMode13(1);
  EXPECT_TRUE(s.h.pc.display.banners().empty());
}

TEST(Graphics, ServicesDrawInTheSixteenColourModesToo) {
  testing::Harness h;
  GraphicsState st;
  Graphics g(h.pc, st);
  h.pc.display.SetMode(machine::VideoMode::Graphics640x480x16);
  h.pc.console.Reset();
  g.SetColors(7, 0);
  g.DrawBox(390, 370, 560, 390, 1);
  g.SetColors(4, 0);
  // A strip drawn over the left edge of the first box: its last column, 392, must turn 4 while the
  // rest stays 7.
  g.DrawBox(390, 370, 392, 390, 1);
  EXPECT_EQ(g.GetPixel(560, 390), 7);
  EXPECT_EQ(g.GetPixel(392, 380), 4);
  EXPECT_EQ(g.GetPixel(561, 390), 0);
  h.pc.display.SetMode(machine::VideoMode::Graphics640x200x16);
  g.SetColors(1, 11);
  g.DrawLine(151, 7, 151, 183);
  g.DrawLine(40, 183, 462, 183);
  EXPECT_EQ(g.GetPixel(151, 7), 1);
  EXPECT_EQ(g.GetPixel(462, 183), 1);
  // The first pixel past the end of the line still has the background.
  EXPECT_EQ(g.GetPixel(463, 183), 0);
}

}  // namespace
}  // namespace korvanda
