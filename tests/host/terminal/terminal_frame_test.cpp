/*
 * Follows a text screen on its way to the terminal: TextFrame turns the display's cells, palette
 * and cursor into a Frame of characters and RGB colours, and FrameWriter turns a Frame into escape
 * sequences. The writer remembers the last frame it wrote, so its output depends on the calls
 * before: a first write, or one after Invalidate, clears and draws the screen, and a later one
 * sends the differences. Tests of such differences therefore keep one writer through a sequence of
 * changes.
 */
#include "host/terminal/frame.h"

#include <gtest/gtest.h>

#include <string>

#include "machine/display.h"

namespace korvanda::host {
namespace {

bool Has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// Starts from an empty string, so the result holds just what this call added. A call whose result
// is dropped still counts, since it moves the writer's remembered frame on.
std::string Written(FrameWriter& w, const Frame& f) {
  std::string out;
  w.Write(f, out);
  return out;
}

TEST(TextFrame, ColoursComeFromThePaletteRegisters) {
  machine::Display d;
  d.set_cell(1, 1, machine::Cell{'A', machine::MakeAttr(14, 6)});
  d.set_cell(1, 2, machine::Cell{0xC9, 0x87});  // blinking white on black
  d.set_cell(1, 3, machine::Cell{0x07, 0x1F});  // the bell character is a glyph
  Frame f = TextFrame(d);
  EXPECT_EQ(f.at(1, 1).ch, U'A');
  EXPECT_EQ(f.at(1, 1).fg, (machine::Rgb{255, 255, 85}));
  EXPECT_EQ(f.at(1, 1).bg, (machine::Rgb{170, 85, 0}));
  EXPECT_FALSE(f.at(1, 1).blink);
  EXPECT_EQ(f.at(1, 2).ch, U'\u2554');
  EXPECT_TRUE(f.at(1, 2).blink);
  EXPECT_EQ(f.at(1, 3).ch, U'\u2022');

  // Palette entry 0 shown as colour 7: every black background turns white.
  d.SetPaletteEntry(0, 7);
  // A Frame is a copy of the moment, so the palette change shows in a new one. Cell 1, 1 has
  // background 6 and keeps its brown.
  f = TextFrame(d);
  EXPECT_EQ(f.at(1, 2).bg, (machine::Rgb{170, 170, 170}));
  EXPECT_EQ(f.at(1, 1).bg, (machine::Rgb{170, 85, 0}));
}

TEST(TextFrame, CursorShapeAndVisibility) {
  machine::Display d;
  d.cursor() = machine::CursorState{3, 7, true, 6, 7};
  TermCursor c = TextFrame(d).cursor;
  EXPECT_TRUE(c.visible);
  EXPECT_EQ(c.row, 3);
  EXPECT_EQ(c.col, 7);
  EXPECT_EQ(c.shape, CursorShape::Underline);
  d.cursor() = machine::CursorState{3, 7, true, 0, 7};
  EXPECT_EQ(TextFrame(d).cursor.shape, CursorShape::Block);
  // Bit 5 of the start line hides the cursor even with the visible flag set, so 0x20 isn't taken
  // for a line number.
  d.cursor() = machine::CursorState{3, 7, true, 0x20, 7};
  EXPECT_FALSE(TextFrame(d).cursor.visible);
  d.cursor() = machine::CursorState{3, 7, false, 6, 7};
  EXPECT_FALSE(TextFrame(d).cursor.visible);
}

TEST(FrameWriter, ColoursInEachDepth) {
  machine::Display d;
  d.set_cell(1, 1, machine::Cell{'x', machine::MakeAttr(14, 6)});
  d.set_cell(1, 2, machine::Cell{'y', machine::MakeAttr(1, 7)});
  const Frame f = TextFrame(d);
  struct Case {
    ColourDepth depth;
    std::string yellow_on_brown;
    std::string blue_on_white;
  };
  // The 256-colour numbers come from the cube and the grey ramp: 227 is 16 + 36 x 5 + 6 x 5 + 1,
  // and 248 is the grey 8 + 10 x 16 = 168, near 170. PC colours 1 and 6 are ANSI 4 and 3, hence 34
  // and 43. Mono keeps brightness as bold and a light ground as reverse.
  const Case cases[] = {
      {ColourDepth::TrueColour, "38;2;255;255;85;48;2;170;85;0m", "38;2;0;0;170;48;2;170;170;170m"},
      {ColourDepth::Xterm256, "38;5;227;48;5;130m", "38;5;19;48;5;248m"},
      {ColourDepth::Ansi16, "93;43m", "34;47m"},
      {ColourDepth::Mono, "1;27m", "22;7m"},
  };
  for (const Case& c : cases) {
    FrameWriter w(c.depth);
    const std::string out = Written(w, f);
    EXPECT_TRUE(Has(out, c.yellow_on_brown + "x")) << Name(c.depth) << ": " << out;
    EXPECT_TRUE(Has(out, c.blue_on_white + "y")) << Name(c.depth) << ": " << out;
  }
}

// Rules of pictures as underlines: in their own colour where the terminal
// has that, else a blank cell lends its foreground; the PC's palette set in
// the terminal makes its colours go out as their numbers in 256 colours.
TEST(FrameWriter, UnderlinesAndThePcPalette) {
  Frame f(1, 2);
  // A blank shows nothing of its foreground, so without coloured underlines the black 0;0;0 can
  // give way to the rule's 0;0;170, as the second row expects. The letter after it needs its own
  // foreground again and the underline off (24).
  f.at(1, 1) = TermCell{U' ', machine::Rgb{0, 0, 0}, machine::Rgb{85, 255, 255}, false, true, machine::Rgb{0, 0, 170}};
  f.at(1, 2) = TermCell{U'A', machine::Rgb{170, 85, 0}, machine::Rgb{85, 255, 255}};
  struct Case {
    ColourDepth depth;
    bool coloured, pc_palette;
    std::string first, second;
  };
  const Case cases[] = {
      {ColourDepth::TrueColour, true, false, "38;2;0;0;0;48;2;85;255;255;4;58;2;0;0;170m ", "24m"},
      {ColourDepth::TrueColour, false, false, "38;2;0;0;170;48;2;85;255;255;4m ", "38;2;170;85;0;24mA"},
      {ColourDepth::Ansi16, true, false, "30;106;4;58;5;4m ", "33;24mA"},
      {ColourDepth::Xterm256, false, true, "38;5;4;48;5;14;4m ", "38;5;3;24mA"},
      {ColourDepth::Xterm256, false, false, "38;5;19;48;5;87;4m ", "38;5;130;24mA"},
  };
  for (const Case& c : cases) {
    FrameWriter w(c.depth, c.coloured);
    w.set_pc_palette(c.pc_palette);
    const std::string out = Written(w, f);
    EXPECT_TRUE(Has(out, c.first)) << Name(c.depth) << ": " << out;
    EXPECT_TRUE(Has(out, c.second)) << Name(c.depth) << ": " << out;
  }
}

TEST(FrameWriter, NearestColours) {
  for (int i = 0; i < 16; ++i) EXPECT_EQ(NearestVga(machine::VgaTextColours()[static_cast<std::size_t>(i)]), i);
  // Black is 16, not 0: terminals let their users change entries 0 to 15, so those are no sure
  // match.
  EXPECT_EQ(NearestXterm256(machine::Rgb{0, 0, 0}), 16);
  EXPECT_EQ(NearestXterm256(machine::Rgb{255, 255, 255}), 231);
  EXPECT_EQ(NearestXterm256(machine::Rgb{85, 85, 85}), 240);  // grey ramp, not the cube
  EXPECT_EQ(Xterm256Colour(196), (machine::Rgb{255, 0, 0}));
}

TEST(FrameWriter, OnlyChangedCellsGoOut) {
  machine::Display d;
  for (int c = 1; c <= 80; ++c) d.set_cell(10, c, machine::Cell{'=', machine::MakeAttr(14, 6)});
  // A hidden cursor keeps its placement out of the strings checked below.
  d.cursor().visible = false;
  FrameWriter w(ColourDepth::TrueColour);
  const std::string first = Written(w, TextFrame(d));
  EXPECT_TRUE(Has(first, "\x1b[2J"));
  EXPECT_TRUE(Has(first, std::string(80, '=')));  // a run needs no cursor moves

  EXPECT_EQ(Written(w, TextFrame(d)), "");  // nothing changed, nothing sent

  d.set_cell(10, 40, machine::Cell{'#', machine::MakeAttr(14, 6)});
  d.set_cell(20, 5, machine::Cell{'Q', machine::MakeAttr(15, 1)});
  const std::string diff = Written(w, TextFrame(d));
  EXPECT_FALSE(Has(diff, "\x1b[2J"));
  EXPECT_TRUE(Has(diff, "\x1b[10;40H\x1b[38;2;255;255;85;48;2;170;85;0m#"));
  EXPECT_TRUE(Has(diff, "\x1b[20;5H\x1b[38;2;255;255;255;48;2;0;0;170mQ"));
  EXPECT_FALSE(Has(diff, "="));
  // The two cells checked above take 41 and 40 bytes, which leaves little room for anything more.
  EXPECT_LT(diff.size(), 120u);

  // After Invalidate everything goes out again.
  w.Invalidate();
  EXPECT_TRUE(Has(Written(w, TextFrame(d)), "\x1b[2J"));
}

TEST(FrameWriter, NoRawByteReachesTheTerminal) {
  machine::Display d;
  for (int i = 0; i < 256; ++i) d.set_cell(1 + i / 80, 1 + i % 80, machine::Cell{static_cast<std::uint8_t>(i), 0x07});
  FrameWriter w(ColourDepth::Ansi16);
  const std::string out = Written(w, TextFrame(d));
  // Taken as unsigned char, since the bytes of UTF-8 beyond ASCII could be negative as plain char.
  // A newline would fail as well, so rows must be reached by cursor moves.
  for (unsigned char ch : out) EXPECT_TRUE(ch >= 0x20 || ch == 0x1b) << static_cast<int>(ch);
  EXPECT_TRUE(Has(out, "\u263A"));  // character 1
  EXPECT_TRUE(Has(out, "\u2302"));  // character 127
}

TEST(FrameWriter, AmbiguousWidthCharactersArePlacedAfresh) {
  machine::Display d;
  d.set_cell(1, 1, machine::Cell{0x03, 0x07});  // a heart: some terminals draw it wide
  d.set_cell(1, 2, machine::Cell{'a', 0x07});
  d.set_cell(1, 3, machine::Cell{0xC4, 0x07});  // box drawing: always narrow
  d.set_cell(1, 4, machine::Cell{'b', 0x07});
  FrameWriter w(ColourDepth::Ansi16);
  const std::string out = Written(w, TextFrame(d));
  EXPECT_TRUE(Has(out, "\u2665\x1b[1;2Ha"));
  EXPECT_TRUE(Has(out, "\u2500b"));
}

TEST(FrameWriter, CursorChangesAlone) {
  machine::Display d;
  d.cursor() = machine::CursorState{5, 5, true, 6, 7};
  FrameWriter w(ColourDepth::Ansi16);
  // Brings the writer up to date, so that each later write differs from the one before by a single
  // cursor field.
  Written(w, TextFrame(d));
  d.cursor().col = 6;
  EXPECT_EQ(Written(w, TextFrame(d)), "\x1b[5;6H");
  d.cursor().start_line = 0;
  EXPECT_EQ(Written(w, TextFrame(d)), "\x1b[1 q");
  d.cursor().visible = false;
  EXPECT_EQ(Written(w, TextFrame(d)), "\x1b[?25l");
  d.cursor().visible = true;
  EXPECT_EQ(Written(w, TextFrame(d)), "\x1b[?25h");
}

}  // namespace
}  // namespace korvanda::host
