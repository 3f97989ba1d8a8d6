/*
 * Checks how a graphics screen reaches a terminal, either as a Frame of symbols with the screen's
 * texts laid over it or as one sixel or kitty picture. Tests paint a machine::Display, hand it to
 * a TerminalGraphics with a terminal size, and compare the outcome with the display's own DAC
 * colours. For symbols they look at single cells of SymbolFrame; for pictures, ReadSixel and
 * KittyPayload decode what PixelImage sent back to pixels. PixelImage depends on earlier calls, as
 * it yields an empty string for an unchanged picture.
 */
#include "host/terminal/graphics.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "machine/display.h"
#include "machine/fonts.h"
#include "host/terminal/colours.h"
#include "host/terminal/frame.h"

namespace korvanda::host {
namespace {

bool Has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

void Fill(machine::Display& d, std::uint8_t colour) {
  const machine::ModeGeometry& g = d.geometry();
  for (int y = 0; y < g.height_px; ++y) {
    for (int x = 0; x < g.width_px; ++x) d.set_pixel(x, y, colour);
  }
}

void PutText(machine::Display& d, int row, int col, const std::string& text, std::uint8_t attr) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    d.set_cell(row, col + static_cast<int>(i), machine::Cell{static_cast<std::uint8_t>(text[i]), attr});
  }
}

// The cast keeps the low byte of each character, so this suits ASCII text; a block symbol would
// come out as some other byte.
std::string RowText(const Frame& f, int row, int col, int n) {
  std::string s;
  for (int c = col; c < col + n; ++c) s.push_back(static_cast<char>(f.at(row, c).ch));
  return s;
}

TEST(TerminalGraphics, SymbolsCarryTheTextGridAsCharacters) {
  machine::Display d;
  d.SetMode(machine::VideoMode::Graphics640x200x16);
  Fill(d, 1);
  PutText(d, 3, 10, "HELLO", 0x1E);  // yellow on blue
  TerminalGraphics g(ColourDepth::TrueColour, GraphicsProtocol::Symbols);
  const Frame f = g.SymbolFrame(d, TermGeometry{});
  ASSERT_EQ(f.rows, 25);
  ASSERT_EQ(f.cols, 80);
  EXPECT_EQ(RowText(f, 3, 10, 5), "HELLO");
  EXPECT_EQ(f.at(3, 10).fg, d.DacColour(14));
  EXPECT_EQ(f.at(3, 10).bg, d.DacColour(1));
  EXPECT_FALSE(f.cursor.visible);
  // The plain blue ground comes out blue, whichever symbol chafa chose.
  const TermCell& ground = f.at(20, 40);
  EXPECT_EQ(ground.ch == U' ' ? ground.bg : ground.fg, d.DacColour(1));
}

// Draws text as the banner writer does: glyphs of the 8 x 8 font, each
// pixel xs x ys, set pixels in ink; and records the banner.
void DrawBanner(machine::Display& d, int x, int y, int xs, int ys, const std::string& text, std::uint8_t ink) {
  const machine::Font& font = machine::BuiltinFont(0);
  for (std::size_t i = 0; i < text.size(); ++i) {
    for (int gy = 0; gy < 8 * ys; ++gy) {
      for (int gx = 0; gx < 8 * xs; ++gx) {
        // The high bit is the leftmost pixel. With xs 2, gx 4 and 5 both test 0x80 >> 2 = 0x20,
        // the third font column. Clear bits leave the ground untouched.
        if (font.Row(static_cast<std::uint8_t>(text[i]), gy / ys) & (0x80 >> (gx / xs))) {
          d.set_pixel(x + static_cast<int>(i) * 8 * xs + gx, y + gy, ink);
        }
      }
    }
  }
  // The recorded rectangle includes its last pixel, hence the - 1: BIG at 96, 80 in size 2 is 3 x
  // 8 x 2 = 48 wide and runs from 96 to 143 across and from 80 to 95 down.
  const int w = static_cast<int>(text.size()) * 8 * xs;
  d.AddBanner(machine::BannerText{x, y, xs, ys, text}, {x, y, x + w - 1, y + 8 * ys - 1});
}

// A cell shows one colour all over: a blank in its ground, or a full block.
bool Plain(const TermCell& t, machine::Rgb c) {
  return (t.ch == U' ' && t.bg == c) || (t.ch == U'\u2588' && t.fg == c);
}

TEST(TerminalGraphics, BannersCentredOnTheirBoxes) {
  machine::Display d;
  d.SetMode(machine::VideoMode::Graphics640x200x16);
  // In cells of 8 x 8 pixels the box is 6 columns by 2 rows, while the text needs 3 by 1. The odd
  // spare column goes to the left and the spare row below, so BIG stands in columns 15 to 17 of
  // row 11.
  DrawBanner(d, 96, 80, 2, 2, "BIG", 14);
  TerminalGraphics g(ColourDepth::TrueColour, GraphicsProtocol::Symbols);
  const Frame f = g.SymbolFrame(d, TermGeometry{});
  // The box spans columns 13-18 and rows 11-12: the text at its middle.
  EXPECT_EQ(RowText(f, 11, 15, 3), "BIG");
  EXPECT_EQ(f.at(11, 15).fg, d.DacColour(14));
  EXPECT_EQ(f.at(11, 15).bg, d.DacColour(0));
  // The big letters' pixels are gone from beside it.
  for (const int c : {13, 14, 18}) EXPECT_TRUE(Plain(f.at(11, c), d.DacColour(0))) << c;
  for (int c = 13; c <= 18; ++c) EXPECT_TRUE(Plain(f.at(12, c), d.DacColour(0))) << c;
}

// A ball with its number as a banner (a blank in front), a bar of text in
// colours past the attribute's four bits, and block graphics in the text.
TEST(TerminalGraphics, OverlaysTakeTheirColoursFromThePixels) {
  machine::Display d;
  d.SetMode(machine::VideoMode::Graphics320x200x256);
  const machine::ModeGeometry& geo = d.geometry();
  for (int y = 0; y < geo.height_px; ++y) {
    for (int x = 0; x < geo.width_px; ++x) {
      const int dx = x - 64, dy = y - 100;
      d.set_pixel(x, y, dx * dx + dy * dy <= 20 * 20 ? 15 : 20);
    }
  }
  // The screen's 320 pixels over 80 columns are 4 to a column, so the banner's 24 pixels from x 52
  // are columns 14 to 19, and y 96 is row 13. It lies wholly on the ball, so the colour behind it
  // must be 15, not the ground's 20.
  DrawBanner(d, 52, 96, 1, 1, " 36", 4);
  const std::string bar = "<space>";
  for (std::size_t i = 0; i < bar.size(); ++i) {
    // The last two arguments are the foreground and background DAC numbers, 0 and 149. The
    // attribute 0x5F says 15 on 5, so a frame coloured from the attribute fails below.
    d.set_cell(25, 2 + static_cast<int>(i), machine::Cell{static_cast<std::uint8_t>(bar[i]), 0x5F}, 0, 149);
  }
  d.set_cell(2, 2, machine::Cell{177, 0x14}, 4, 1);  // a shade block
  TerminalGraphics g(ColourDepth::TrueColour, GraphicsProtocol::Symbols);
  const Frame f = g.SymbolFrame(d, TermGeometry{});
  // " 36" spans columns 14-19 (the leading blank cut off: 16-19), on row
  // 13: "36" in its middle, red on the ball's white.
  EXPECT_EQ(RowText(f, 13, 17, 2), "36");
  EXPECT_EQ(f.at(13, 17).fg, d.DacColour(4));
  EXPECT_EQ(f.at(13, 17).bg, d.DacColour(15));
  for (const int c : {14, 15, 16, 19}) EXPECT_TRUE(Plain(f.at(13, c), d.DacColour(15))) << c;
  // The bar's colours are its pixels' (DAC 149 is not colour 5).
  EXPECT_EQ(RowText(f, 25, 3, 7), bar);
  EXPECT_EQ(f.at(25, 3).bg, d.DacColour(149));
  EXPECT_EQ(f.at(25, 3).fg, d.DacColour(0));
  // Its text cells are painted whole: no pixel letters beside the packed run.
  for (int c = 10; c <= 16; ++c) EXPECT_TRUE(Plain(f.at(25, c), d.DacColour(149))) << c;
  // The shade is pixels: no character put over them.
  EXPECT_NE(f.at(2, 3).ch, U'\u2592');
}

TEST(TerminalGraphics, FortyColumnTextReadsAsWords) {
  machine::Display d;
  d.SetMode(machine::VideoMode::Graphics320x200x256);
  PutText(d, 5, 11, "QUICK PICK", 0x0F);
  PutText(d, 5, 30, "7", 0x0F);
  TerminalGraphics g(ColourDepth::Xterm256, GraphicsProtocol::Symbols);
  const Frame f = g.SymbolFrame(d, TermGeometry{});
  // Screen column 11 starts at terminal column 10 x 2 + 1 = 21. The ten letters stand side by side
  // in 21 to 30 instead of one in every second column, and the lone 7 in column 30 lands at 29 x 2
  // + 1 = 59.
  EXPECT_EQ(RowText(f, 5, 21, 10), "QUICK PICK");
  EXPECT_EQ(f.at(5, 59).ch, U'7');
}

TEST(TerminalGraphics, TallModeUsesTheRowsTheTerminalHas) {
  machine::Display d;
  d.SetMode(machine::VideoMode::Graphics640x480x16);
  PutText(d, 30, 1, "LAST", 0x0F);
  TerminalGraphics g(ColourDepth::TrueColour, GraphicsProtocol::Symbols);
  const TermGeometry big{40, 100, 0, 0};
  EXPECT_EQ(SymbolLayoutFor(d, big).rows, 30);
  // Centred: 5 rows above, 10 columns to the left.
  EXPECT_EQ(RowText(g.SymbolFrame(d, big), 35, 11, 4), "LAST");
  // With fewer rows than the mode's 30 the picture is squeezed, and text row 30 lands on row 25.
  EXPECT_EQ(SymbolLayoutFor(d, TermGeometry{}).rows, 25);
  EXPECT_EQ(RowText(g.SymbolFrame(d, TermGeometry{}), 25, 1, 4), "LAST");
}

// The largest whole k x (80 x rows) that fits, centred; the texts go with it.
TEST(TerminalGraphics, PictureScaledToTheTerminal) {
  struct Case {
    machine::VideoMode mode;
    TermGeometry term;
    int k, rows, top, left;
  };
  // The tighter direction decides: 49 rows by 200 columns has the width for 2 but lacks one row of
  // the 50, so k stays 1 and (49 - 25) / 2 = 12 rows go above. The 480-line mode can use from 25 x
  // k to 30 x k rows, hence 50 in one case and 60 in the other.
  const Case cases[] = {
      {machine::VideoMode::Graphics640x200x16, {25, 80, 0, 0}, 1, 25, 0, 0},
      {machine::VideoMode::Graphics640x200x16, {50, 160, 0, 0}, 2, 50, 0, 0},
      {machine::VideoMode::Graphics640x200x16, {55, 170, 0, 0}, 2, 50, 2, 5},
      {machine::VideoMode::Graphics640x200x16, {49, 200, 0, 0}, 1, 25, 12, 60},
      {machine::VideoMode::Graphics320x200x256, {75, 240, 0, 0}, 3, 75, 0, 0},
      {machine::VideoMode::Graphics640x480x16, {50, 160, 0, 0}, 2, 50, 0, 0},
      {machine::VideoMode::Graphics640x480x16, {60, 160, 0, 0}, 2, 60, 0, 0},
  };
  for (const Case& c : cases) {
    machine::Display d;
    d.SetMode(c.mode);
    const SymbolLayout l = SymbolLayoutFor(d, c.term);
    const std::string what = std::to_string(c.term.cols) + "x" + std::to_string(c.term.rows);
    EXPECT_EQ(l.k, c.k) << what;
    EXPECT_EQ(l.rows, c.rows) << what;
    EXPECT_EQ(l.cols, 80 * c.k) << what;
    EXPECT_EQ(l.top, c.top) << what;
    EXPECT_EQ(l.left, c.left) << what;
  }
  machine::Display d;
  d.SetMode(machine::VideoMode::Graphics640x200x16);
  Fill(d, 1);
  PutText(d, 3, 10, "HI", 0x1E);
  TerminalGraphics g(ColourDepth::TrueColour, GraphicsProtocol::Symbols);
  const Frame f = g.SymbolFrame(d, TermGeometry{55, 170, 0, 0});
  ASSERT_EQ(f.rows, 55);
  ASSERT_EQ(f.cols, 170);
  // Row 3's middle is picture row 5 of 50 (0-based), column 10 is 18 of 160;
  // the letters k cells apart, as their pixels are.
  EXPECT_EQ(f.at(2 + 5 + 1, 5 + 18 + 1).ch, U'H');
  EXPECT_EQ(f.at(2 + 5 + 1, 5 + 20 + 1).ch, U'I');
  // Outside the picture: the border colour, the screen's colour 0.
  EXPECT_EQ(f.at(1, 1).bg, d.DacColour(0));
  EXPECT_EQ(f.at(55, 170).bg, d.DacColour(0));
}

// Without libchafa only kitty's pictures are missing: block symbols and
// sixels are drawn without it.
TEST(TerminalGraphics, WithoutChafaOnlyKittyPicturesAreMissing) {
  machine::Display d;
  d.SetMode(machine::VideoMode::Graphics640x200x16);
  Fill(d, 1);
  PutText(d, 3, 10, "HELLO", 0x1E);
  const TermGeometry term{25, 80, 800, 500};
  // Naming a library that doesn't exist makes loading fail as on a machine without chafa; the
  // reason given must name the file.
  TerminalGraphics kitty(ColourDepth::TrueColour, GraphicsProtocol::Kitty, "libchafa-absent.so.0");
  EXPECT_FALSE(kitty.DrawsPixels());
  EXPECT_EQ(kitty.PixelImage(d, term), "");
  EXPECT_NE(kitty.chafa_why_not().find("libchafa-absent.so.0"), std::string::npos) << kitty.chafa_why_not();
  const Frame f = kitty.SymbolFrame(d, TermGeometry{});
  EXPECT_EQ(RowText(f, 3, 10, 5), "HELLO");
  EXPECT_TRUE(Plain(f.at(20, 40), d.DacColour(1)));
  TerminalGraphics sixel(ColourDepth::TrueColour, GraphicsProtocol::Sixel, "libchafa-absent.so.0");
  EXPECT_TRUE(sixel.DrawsPixels());
  EXPECT_NE(sixel.PixelImage(d, term).find("\x1bP"), std::string::npos);
}

TEST(TerminalGraphics, WholeFactorsWithTheScreensShape) {
  machine::Display d;
  d.SetMode(machine::VideoMode::Graphics640x200x16);
  EXPECT_EQ(machine::FitFactor(d, 640, 400), 1);
  // Lines are doubled in 640 x 200, so the base is 640 x 400 and twice that is 1280 x 800. One
  // pixel less in width drops the factor to 1, and 0 means that not even the base fits.
  EXPECT_EQ(machine::FitFactor(d, 1280, 800), 2);
  EXPECT_EQ(machine::FitFactor(d, 1279, 800), 1);
  EXPECT_EQ(machine::FitFactor(d, 600, 400), 0);
  d.SetMode(machine::VideoMode::Graphics320x200x256);
  EXPECT_EQ(machine::BaseScale(d).x, 2);
  EXPECT_EQ(machine::BaseScale(d).y, 2);
  EXPECT_EQ(machine::FitFactor(d, 800, 480), 1);
  d.SetMode(machine::VideoMode::Graphics640x480x16);
  EXPECT_EQ(machine::BaseScale(d).y, 1);
  EXPECT_EQ(machine::FitFactor(d, 1280, 960), 2);
}

TEST(TerminalGraphics, PicturesGoOutOnlyWhenTheyChange) {
  machine::Display d;
  d.SetMode(machine::VideoMode::Graphics640x200x16);
  Fill(d, 2);
  const TermGeometry term{25, 80, 800, 500};  // cells of 10 x 20 pixels

  TerminalGraphics sixel(ColourDepth::TrueColour, GraphicsProtocol::Sixel);
  const std::string first = sixel.PixelImage(d, term);
  // Placed first, then the sixels.
  ASSERT_EQ(first.rfind("\x1b[", 0), 0u);
  ASSERT_NE(first.find("H\x1bP"), std::string::npos);
  // 640 x 400 (each line doubled), padded to whole cells and sixel bands.
  EXPECT_TRUE(Has(first, "\"1;1;640;420")) << first.substr(0, 40);
  // An empty string says that the terminal still shows this picture, so nothing needs to be sent.
  EXPECT_EQ(sixel.PixelImage(d, term), "");
  d.set_pixel(5, 5, 4);
  EXPECT_NE(sixel.PixelImage(d, term), "");
  EXPECT_EQ(sixel.PixelImage(d, term), "");
  // No pixel changes its number here, just the look of number 2, so comparing pixel numbers alone
  // would miss it.
  d.SetDac(2, 63, 0, 0);
  EXPECT_NE(sixel.PixelImage(d, term), "");
  sixel.Forget();
  EXPECT_NE(sixel.PixelImage(d, term), "");

  TerminalGraphics kitty(ColourDepth::TrueColour, GraphicsProtocol::Kitty);
  const std::string k = kitty.PixelImage(d, term);
  EXPECT_NE(k.find("H\x1b_G"), std::string::npos);
  EXPECT_TRUE(Has(k, "s=640,v=400")) << k.substr(0, 60);
  EXPECT_EQ(kitty.ClearSequence(), "\x1b_Ga=d,d=A\x1b\\");
}

// A grid as the drawings' table draws it: rules one pixel wide every 8
// lines and every 12 columns, which fall anywhere inside a cell.
TEST(TerminalGraphics, BothRulesOfAGridShow) {
  machine::Display d;
  d.SetMode(machine::VideoMode::Graphics640x200x16);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 640; ++x) d.set_pixel(x, y, (y % 8 == 7 || x % 12 == 5) ? 1 : 11);
  }
  for (const int k : {1, 2}) {
    for (const ColourDepth depth : {ColourDepth::TrueColour, ColourDepth::Xterm256, ColourDepth::Ansi16}) {
      TerminalGraphics g(depth, GraphicsProtocol::Symbols);
      const Frame f = g.SymbolFrame(d, TermGeometry{25 * k, 80 * k, 0, 0});
      int missing_rows = 0, missing_columns = 0, stray = 0;
      for (int r = 2; r < 25 * k; ++r) {
        for (int c = 2; c < 80 * k; ++c) {
          // The screen's pixels under the cell: 8 / k of them each way.
          const int x0 = (c - 1) * 8 / k, x1 = c * 8 / k, y1 = r * 8 / k;
          const TermCell& t = f.at(r, c);
          const bool row_rule = (y1 - 1) % 8 == 7;
          if (row_rule != (t.underline && NearestVga(t.underline_colour) == 1)) ++missing_rows;
          bool ruled = false;
          for (int x = x0; x < x1; ++x) ruled = ruled || x % 12 == 5;
          const bool shows_line = t.ch != U' ' && t.ch != U'\u2588' && NearestVga(t.fg) == 1 && NearestVga(t.bg) == 11;
          // With k 1, column 2 covers x 8 to 15, has no rule and must be plain 11; column 3 covers
          // 16 to 23 with the rule at 17 and must hold a symbol of 1 on 11.
          if (ruled && !shows_line) ++missing_columns;
          if (!ruled && (!Plain(t, t.bg) || NearestVga(t.bg) != 11)) ++stray;
        }
      }
      const std::string what = std::string(Name(depth)) + " k=" + std::to_string(k);
      EXPECT_EQ(missing_rows, 0) << what;
      EXPECT_EQ(missing_columns, 0) << what;
      EXPECT_EQ(stray, 0) << what;
    }
  }
}

// CIE Lab (D65) by the textbook formulas.
std::array<double, 3> TextbookLab(machine::Rgb c) {
  auto lin = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  const double r = lin(c.r), g = lin(c.g), b = lin(c.b);
  const double xyz[3] = {(0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047,
                         0.2126729 * r + 0.7151522 * g + 0.0721750 * b,
                         (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883};
  double f[3];
  for (int i = 0; i < 3; ++i) f[i] = xyz[i] > 216.0 / 24389 ? std::cbrt(xyz[i]) : (24389.0 / 27 * xyz[i] + 16) / 116;
  return {116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])};
}
double TextbookDeltaE(machine::Rgb a, machine::Rgb b) {
  const auto x = TextbookLab(a), y = TextbookLab(b);
  return std::hypot(x[0] - y[0], x[1] - y[1], x[2] - y[2]);
}

// Bands of one colour each (a night sky, a ground) in 256 and 16 colours:
// each comes out as close as the terminal's colours allow, no dithering.
TEST(TerminalGraphics, FixedPalettesTakeTheClosestColours) {
  const std::array<std::array<std::uint8_t, 3>, 5> bands = {
      {{6, 4, 17}, {7, 4, 18}, {12, 8, 24}, {15, 10, 12}, {40, 30, 20}}};
  machine::Display d;
  d.SetMode(machine::VideoMode::Graphics320x200x256);
  for (std::size_t i = 0; i < bands.size(); ++i)
    d.SetDac(100 + static_cast<int>(i), bands[i][0], bands[i][1], bands[i][2]);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) d.set_pixel(x, y, static_cast<std::uint8_t>(100 + y / 40));
  }
  for (const ColourDepth depth : {ColourDepth::Xterm256, ColourDepth::Ansi16}) {
    std::vector<machine::Rgb> palette;
    // In 256 colours the first 16 are left out, as a user's settings can change them; in 16
    // colours they are all there is.
    for (int i = depth == ColourDepth::Xterm256 ? 16 : 0; i < (depth == ColourDepth::Xterm256 ? 256 : 16); ++i) {
      palette.push_back(Xterm256Colour(i));
    }
    TerminalGraphics g(depth, GraphicsProtocol::Symbols);
    const Frame f = g.SymbolFrame(d, TermGeometry{});
    for (std::size_t i = 0; i < bands.size(); ++i) {
      const machine::Rgb want = d.DacColour(100 + static_cast<int>(i));
      double best = 1e9;
      for (const machine::Rgb p : palette) best = std::min(best, TextbookDeltaE(want, p));
      // A row in the band's middle, away from its edges.
      const int row = static_cast<int>(i) * 5 + 3;
      for (int c = 1; c <= 80; ++c) {
        const TermCell& t = f.at(row, c);
        // Plain is asked about the cell's own visible colour, so it fails when the character is
        // neither a blank nor a full block, as a dithering symbol would be.
        ASSERT_TRUE(Plain(t, t.ch == U' ' ? t.bg : t.fg)) << Name(depth) << " band " << i << " column " << c;
        EXPECT_LE(TextbookDeltaE(want, t.ch == U' ' ? t.bg : t.fg), best + 0.5) << Name(depth) << " band " << i;
      }
    }
  }
}

// Where the picture goes for sixels: whole factors only, the last row kept
// free unless scrolling can be turned off, else that row left to text.
TEST(TerminalGraphics, SixelPlansUseWholeFactors) {
  struct Case {
    TermGeometry term;
    bool keeps;
    int k, height, top, left;
    bool no_scroll, last_row_as_text;
  };
  // In cells of 8 x 16, 1280 x 800 holds the doubled picture exactly, but without keeps the last
  // row must stay free, so k falls to 1. At 640 x 400 it can't fall further: 24 x 16 = 384 lines
  // go out as pixels and row 25 as text. Margins count cells: (800 - 640) / 2 / 10 = 8 columns.
  const Case cases[] = {
      {{25, 80, 800, 500}, false, 1, 400, 1, 8, false, false},  // 10 x 20 cells
      {{25, 80, 640, 400}, true, 1, 400, 0, 0, true, false},    // 8 x 16, scrolling off
      {{25, 80, 640, 400}, false, 1, 384, 0, 0, false, true},   // 8 x 16, 24 rows of pixels
      {{50, 160, 1280, 800}, false, 1, 400, 11, 40, false, false},
      {{50, 160, 1280, 800}, true, 2, 800, 0, 0, true, false},
      {{60, 200, 1600, 1200}, false, 2, 800, 9, 20, false, false},
  };
  machine::Display d;
  d.SetMode(machine::VideoMode::Graphics640x200x16);
  for (const Case& c : cases) {
    const PixelPlan p = PlanPixels(d, c.term, GraphicsProtocol::Sixel, c.keeps);
    const std::string what = std::to_string(c.term.width_px) + "x" + std::to_string(c.term.height_px);
    EXPECT_EQ(p.k, c.k) << what;
    EXPECT_EQ(p.height, c.height) << what;
    EXPECT_EQ(p.top, c.top) << what;
    EXPECT_EQ(p.left, c.left) << what;
    EXPECT_EQ(p.no_scroll, c.no_scroll) << what;
    EXPECT_EQ(p.last_row_as_text, c.last_row_as_text) << what;
  }
}

// A small sixel reader: the picture a terminal would draw.
struct SixelPicture {
  int width = 0;
  int height = 0;
  std::vector<machine::Rgb> pixels;
  std::vector<bool> set;
};

SixelPicture ReadSixel(const std::string& s) {
  SixelPicture pic;
  // The data starts after the q that ends the introducer; the cursor move in front of it has no q.
  // Without one the picture stays empty, 0 x 0.
  std::size_t i = s.find('q');
  if (i == std::string::npos) return pic;
  ++i;
  std::array<machine::Rgb, 1024> palette{};
  int colour = 0, x = 0, y = 0;
  auto number = [&] {
    int n = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') n = n * 10 + (s[i++] - '0');
    return n;
  };
  // One character is a column of six pixels, bit 0 on top: B is 66 - 63 = 3, the upper two. x
  // moves on for every repeat, also where no bit is set.
  auto put = [&](int bits, int count) {
    for (int k = 0; k < count; ++k, ++x) {
      for (int b = 0; b < 6; ++b) {
        if (((bits >> b) & 1) == 0) continue;
        const int py = y + b;
        if (x >= pic.width || py >= pic.height) continue;
        pic.pixels[static_cast<std::size_t>(py * pic.width + x)] = palette[static_cast<std::size_t>(colour)];
        pic.set[static_cast<std::size_t>(py * pic.width + x)] = true;
      }
    }
  };
  while (i < s.size() && s[i] != '\x1b') {
    const char c = s[i];
    // The first two numbers are the pixel aspect and are read past; 1;1;640;420 sets 640 x 420.
    // Pixels are dropped until the size is known, so this must come before the data.
    if (c == '"') {
      ++i;
      number();
      ++i;
      number();
      ++i;
      pic.width = number();
      ++i;
      pic.height = number();
      pic.pixels.assign(static_cast<std::size_t>(pic.width * pic.height), machine::Rgb{});
      pic.set.assign(static_cast<std::size_t>(pic.width * pic.height), false);
    } else if (c == '#') {
      ++i;
      colour = number() & 1023;
      // A bare number selects a colour; with more numbers it is defined too, and stays selected.
      if (i < s.size() && s[i] == ';') {
        ++i;
        number();  // 2: RGB in percent
        ++i;
        const int r = number();
        ++i;
        const int g = number();
        ++i;
        const int b = number();
        // Percent to bytes, rounded down: 67 gives 67 x 255 / 100 = 170, and 33 gives 84 where the
        // screen has 85. Near allows for that.
        palette[static_cast<std::size_t>(colour)] =
            machine::Rgb{static_cast<std::uint8_t>(r * 255 / 100), static_cast<std::uint8_t>(g * 255 / 100),
                         static_cast<std::uint8_t>(b * 255 / 100)};
      }
    } else if (c == '!') {
      ++i;
      const int n = number();
      put(s[i++] - 63, n);
    } else if (c == '$') {
      // Back to the start of the same band, so another colour can be added to it; the minus below
      // goes on to the next six lines.
      x = 0;
      ++i;
    } else if (c == '-') {
      x = 0;
      y += 6;
      ++i;
    } else if (c >= '?' && c <= '~') {
      put(c - 63, 1);
      ++i;
    } else {
      ++i;
    }
  }
  return pic;
}

// One percent is about 2.55 steps of 255, so a colour sent in percent can't be matched exactly.
bool Near(machine::Rgb a, machine::Rgb b) {
  return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}

// Each emulated pixel becomes an exact block of terminal pixels, whatever
// the terminal's cell size (odd widths included).
TEST(TerminalGraphics, SixelsArePixelExact) {
  machine::Display d;
  d.SetMode(machine::VideoMode::Graphics640x200x16);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 640; ++x) d.set_pixel(x, y, static_cast<std::uint8_t>((x / 3 + y) % 16));
  }
  // 1040 / 80 = 13 and 675 / 25 = 27 give the odd cell, where a picture stretched to the cells
  // would not be a whole multiple of the screen.
  for (const TermGeometry term : {TermGeometry{25, 80, 800, 500}, TermGeometry{25, 80, 1040, 675}}) {
    TerminalGraphics g(ColourDepth::TrueColour, GraphicsProtocol::Sixel);
    const SixelPicture pic = ReadSixel(g.PixelImage(d, term));
    ASSERT_GE(pic.width, 640) << term.width_px;
    ASSERT_GE(pic.height, 400) << term.width_px;
    int wrong = 0;
    for (int y = 0; y < 400; ++y) {
      for (int x = 0; x < 640; ++x) {
        const std::size_t at = static_cast<std::size_t>(y * pic.width + x);
        if (!pic.set[at] || !Near(pic.pixels[at], d.DacColour(d.pixel(x, y / 2)))) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << "cells of " << term.width_px / term.cols << " x " << term.height_px / term.rows;
  }
}

// Base64 to bytes.
void DecodeBase64(const std::string& b64, std::vector<std::uint8_t>& out) {
  int acc = 0, bits = 0;
  for (char c : b64) {
    int v = -1;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    if (c >= '0' && c <= '9') v = c - '0' + 52;
    if (c == '+') v = 62;
    if (c == '/') v = 63;
    if (v < 0) continue;
    acc = (acc << 6) | v;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>((acc >> bits) & 255));
    }
  }
}

// The RGBA payload of kitty graphics commands, each chunk encoded alone.
std::vector<std::uint8_t> KittyPayload(const std::string& s, int& width, int& height) {
  std::vector<std::uint8_t> out;
  std::size_t i = 0;
  while ((i = s.find("\x1b_G", i)) != std::string::npos) {
    const std::size_t semi = s.find(';', i);
    const std::size_t end = s.find("\x1b\\", i);
    if (end == std::string::npos) break;
    // A semicolon past the end belongs to a later command; this one then has no payload, and its
    // keys run up to the terminator.
    const std::string keys = s.substr(i + 3, (semi < end ? semi : end) - i - 3);
    for (const char* k : {"s=", "v="}) {
      const std::size_t at = keys.find(k);
      // A command without these keys leaves the size read from an earlier one as it is.
      if (at != std::string::npos) (k[0] == 's' ? width : height) = std::atoi(keys.c_str() + at + 2);
    }
    if (semi < end) DecodeBase64(s.substr(semi + 1, end - semi - 1), out);
    i = end + 2;
  }
  return out;
}

TEST(TerminalGraphics, KittyPicturesArePixelExact) {
  machine::Display d;
  d.SetMode(machine::VideoMode::Graphics320x200x256);
  // Red climbs and green falls with the number, 100 giving red 25 and green 38, so a wrong colour
  // number shows unless it shares the same group of four.
  for (int i = 0; i < 256; ++i) d.SetDac(i, static_cast<std::uint8_t>(i / 4), static_cast<std::uint8_t>(63 - i / 4), 7);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) d.set_pixel(x, y, static_cast<std::uint8_t>((x * 7 + y * 3) & 255));
  }
  for (const TermGeometry term : {TermGeometry{25, 80, 800, 500}, TermGeometry{25, 80, 1040, 675}}) {
    TerminalGraphics g(ColourDepth::TrueColour, GraphicsProtocol::Kitty);
    int w = 0, h = 0;
    const std::vector<std::uint8_t> rgba = KittyPayload(g.PixelImage(d, term), w, h);
    ASSERT_GE(w, 640);
    ASSERT_GE(h, 400);
    ASSERT_EQ(rgba.size(), static_cast<std::size_t>(w * h * 4));
    int wrong = 0;
    for (int y = 0; y < 400; ++y) {
      for (int x = 0; x < 640; ++x) {
        const std::uint8_t* p = &rgba[static_cast<std::size_t>((y * w + x) * 4)];
        // Both directions are doubled in this mode, so picture pixel 7, 5 is screen pixel 3, 2.
        // The fourth byte isn't compared.
        if (!Near(machine::Rgb{p[0], p[1], p[2]}, d.DacColour(d.pixel(x / 2, y / 2)))) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << "cells of " << term.width_px / term.cols << " x " << term.height_px / term.rows;
  }
}

}  // namespace
}  // namespace korvanda::host
