#include "host/terminal/graphics.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "machine/display.h"

namespace korvanda::platform {
namespace {

bool Has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

void Fill(Display& d, std::uint8_t colour) {
  const ModeGeometry& g = d.geometry();
  for (int y = 0; y < g.height_px; ++y) {
    for (int x = 0; x < g.width_px; ++x) d.set_pixel(x, y, colour);
  }
}

void PutText(Display& d, int row, int col, const std::string& text, std::uint8_t attr) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    d.set_cell(row, col + static_cast<int>(i), Cell{static_cast<std::uint8_t>(text[i]), attr});
  }
}

std::string RowText(const Frame& f, int row, int col, int n) {
  std::string s;
  for (int c = col; c < col + n; ++c) s.push_back(static_cast<char>(f.at(row, c).ch));
  return s;
}

TEST(TerminalGraphics, SymbolsCarryTheTextGridAsCharacters) {
  Display d;
  d.SetMode(VideoMode::Graphics640x200x16);
  Fill(d, 1);
  PutText(d, 3, 10, "HELLO", 0x1E);  // yellow on blue
  TerminalGraphics g(ColourDepth::TrueColour, GraphicsProtocol::Symbols);
  const Frame f = g.SymbolFrame(d, SymbolGrid{25, 80});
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

TEST(TerminalGraphics, BannersAtTheirNearestCharacterPlace) {
  Display d;
  d.SetMode(VideoMode::Graphics640x200x16);
  // Letters of colour 14 over black in the banner's box.
  for (int y = 80; y < 96; ++y) {
    for (int x = 96; x < 96 + 48; x += 3) d.set_pixel(x, y, 14);
  }
  d.AddBanner(BannerText{96, 80, 2, 2, "BIG"}, {96, 80, 143, 95});
  TerminalGraphics g(ColourDepth::TrueColour, GraphicsProtocol::Symbols);
  const Frame f = g.SymbolFrame(d, SymbolGrid{25, 80});
  EXPECT_EQ(RowText(f, 11, 13, 3), "BIG");
  EXPECT_EQ(f.at(11, 13).fg, d.DacColour(14));
  EXPECT_EQ(f.at(11, 13).bg, d.DacColour(0));
}

TEST(TerminalGraphics, FortyColumnTextReadsAsWords) {
  Display d;
  d.SetMode(VideoMode::Graphics320x200x256);
  PutText(d, 5, 11, "QUICK PICK", 0x0F);
  PutText(d, 5, 30, "7", 0x0F);
  TerminalGraphics g(ColourDepth::Xterm256, GraphicsProtocol::Symbols);
  const Frame f = g.SymbolFrame(d, SymbolGridFor(d, TermGeometry{}));
  EXPECT_EQ(RowText(f, 5, 21, 10), "QUICK PICK");
  EXPECT_EQ(f.at(5, 59).ch, U'7');
}

TEST(TerminalGraphics, TallModeUsesTheRowsTheTerminalHas) {
  Display d;
  d.SetMode(VideoMode::Graphics640x480x16);
  PutText(d, 30, 1, "LAST", 0x0F);
  TerminalGraphics g(ColourDepth::TrueColour, GraphicsProtocol::Symbols);
  const SymbolGrid big = SymbolGridFor(d, TermGeometry{40, 100, 0, 0});
  EXPECT_EQ(big.rows, 30);
  EXPECT_EQ(RowText(g.SymbolFrame(d, big), 30, 1, 4), "LAST");
  const SymbolGrid small = SymbolGridFor(d, TermGeometry{25, 80, 0, 0});
  EXPECT_EQ(small.rows, 25);
  EXPECT_EQ(RowText(g.SymbolFrame(d, small), 25, 1, 4), "LAST");
}

// Without libchafa there are no pictures, but every text of the screen
// still shows, on the screen's ground colour.
TEST(TerminalGraphics, WithoutChafaTheTextsStillShow) {
  Display d;
  d.SetMode(VideoMode::Graphics640x200x16);
  Fill(d, 1);
  PutText(d, 3, 10, "HELLO", 0x1E);
  d.AddBanner(BannerText{96, 80, 2, 2, "BIG"}, {96, 80, 143, 95});
  for (const GraphicsProtocol p : {GraphicsProtocol::Symbols, GraphicsProtocol::Sixel, GraphicsProtocol::Kitty}) {
    TerminalGraphics g(ColourDepth::TrueColour, p, "libchafa-absent.so.0");
    EXPECT_FALSE(g.DrawsPixels()) << Name(p);
    EXPECT_EQ(g.PixelImage(d, TermGeometry{25, 80, 800, 500}), "") << Name(p);
    const Frame f = g.SymbolFrame(d, SymbolGrid{25, 80});
    EXPECT_NE(g.chafa_why_not().find("libchafa-absent.so.0"), std::string::npos) << g.chafa_why_not();
    EXPECT_EQ(RowText(f, 3, 10, 5), "HELLO");
    EXPECT_EQ(f.at(3, 10).fg, d.DacColour(14));
    EXPECT_EQ(RowText(f, 11, 13, 3), "BIG");
    EXPECT_EQ(f.at(20, 40).ch, U' ');
    EXPECT_EQ(f.at(20, 40).bg, d.DacColour(0));
  }
  TerminalGraphics with_chafa(ColourDepth::TrueColour, GraphicsProtocol::Sixel);
  EXPECT_TRUE(with_chafa.DrawsPixels());
  EXPECT_EQ(with_chafa.chafa_why_not(), "");
}

TEST(TerminalGraphics, WholeFactorsWithTheScreensShape) {
  Display d;
  d.SetMode(VideoMode::Graphics640x200x16);
  EXPECT_EQ(FitFactor(d, 640, 400), 1);
  EXPECT_EQ(FitFactor(d, 1280, 800), 2);
  EXPECT_EQ(FitFactor(d, 1279, 800), 1);
  EXPECT_EQ(FitFactor(d, 600, 400), 0);
  d.SetMode(VideoMode::Graphics320x200x256);
  EXPECT_EQ(BaseScale(d).x, 2);
  EXPECT_EQ(BaseScale(d).y, 2);
  EXPECT_EQ(FitFactor(d, 800, 480), 1);
  d.SetMode(VideoMode::Graphics640x480x16);
  EXPECT_EQ(BaseScale(d).y, 1);
  EXPECT_EQ(FitFactor(d, 1280, 960), 2);
}

TEST(TerminalGraphics, PicturesGoOutOnlyWhenTheyChange) {
  Display d;
  d.SetMode(VideoMode::Graphics640x200x16);
  Fill(d, 2);
  const TermGeometry term{25, 80, 800, 500};  // cells of 10 x 20 pixels

  TerminalGraphics sixel(ColourDepth::TrueColour, GraphicsProtocol::Sixel);
  const std::string first = sixel.PixelImage(d, term);
  ASSERT_EQ(first.rfind("\x1bP", 0), 0u);
  // 640 x 400 (each line doubled), padded to whole cells and sixel bands.
  EXPECT_TRUE(Has(first, "\"1;1;640;420")) << first.substr(0, 40);
  EXPECT_EQ(sixel.PixelImage(d, term), "");
  d.set_pixel(5, 5, 4);
  EXPECT_NE(sixel.PixelImage(d, term), "");
  EXPECT_EQ(sixel.PixelImage(d, term), "");
  d.SetDac(2, 63, 0, 0);
  EXPECT_NE(sixel.PixelImage(d, term), "");
  sixel.Forget();
  EXPECT_NE(sixel.PixelImage(d, term), "");

  TerminalGraphics kitty(ColourDepth::TrueColour, GraphicsProtocol::Kitty);
  const std::string k = kitty.PixelImage(d, term);
  EXPECT_EQ(k.rfind("\x1b_G", 0), 0u);
  EXPECT_TRUE(Has(k, "s=640,v=400")) << k.substr(0, 60);
  EXPECT_EQ(kitty.ClearSequence(), "\x1b_Ga=d,d=A\x1b\\");
}

// A small sixel reader: the picture a terminal would draw.
struct SixelPicture {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;
  std::vector<bool> set;
};

SixelPicture ReadSixel(const std::string& s) {
  SixelPicture pic;
  std::size_t i = s.find('q');
  if (i == std::string::npos) return pic;
  ++i;
  std::array<Rgb, 1024> palette{};
  int colour = 0, x = 0, y = 0;
  auto number = [&] {
    int n = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') n = n * 10 + (s[i++] - '0');
    return n;
  };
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
    if (c == '"') {
      ++i;
      number();
      ++i;
      number();
      ++i;
      pic.width = number();
      ++i;
      pic.height = number();
      pic.pixels.assign(static_cast<std::size_t>(pic.width * pic.height), Rgb{});
      pic.set.assign(static_cast<std::size_t>(pic.width * pic.height), false);
    } else if (c == '#') {
      ++i;
      colour = number() & 1023;
      if (i < s.size() && s[i] == ';') {
        ++i;
        number();  // 2: RGB in percent
        ++i;
        const int r = number();
        ++i;
        const int g = number();
        ++i;
        const int b = number();
        palette[static_cast<std::size_t>(colour)] =
            Rgb{static_cast<std::uint8_t>(r * 255 / 100), static_cast<std::uint8_t>(g * 255 / 100),
                static_cast<std::uint8_t>(b * 255 / 100)};
      }
    } else if (c == '!') {
      ++i;
      const int n = number();
      put(s[i++] - 63, n);
    } else if (c == '$') {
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

bool Near(Rgb a, Rgb b) { return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3; }

// Each emulated pixel becomes an exact block of terminal pixels, whatever
// the terminal's cell size (odd widths included).
TEST(TerminalGraphics, SixelsArePixelExact) {
  Display d;
  d.SetMode(VideoMode::Graphics640x200x16);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 640; ++x) d.set_pixel(x, y, static_cast<std::uint8_t>((x / 3 + y) % 16));
  }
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
    const std::string keys = s.substr(i + 3, (semi < end ? semi : end) - i - 3);
    for (const char* k : {"s=", "v="}) {
      const std::size_t at = keys.find(k);
      if (at != std::string::npos) (k[0] == 's' ? width : height) = std::atoi(keys.c_str() + at + 2);
    }
    if (semi < end) DecodeBase64(s.substr(semi + 1, end - semi - 1), out);
    i = end + 2;
  }
  return out;
}

TEST(TerminalGraphics, KittyPicturesArePixelExact) {
  Display d;
  d.SetMode(VideoMode::Graphics320x200x256);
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
        if (!Near(Rgb{p[0], p[1], p[2]}, d.DacColour(d.pixel(x / 2, y / 2)))) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << "cells of " << term.width_px / term.cols << " x " << term.height_px / term.rows;
  }
}

}  // namespace
}  // namespace korvanda::platform
