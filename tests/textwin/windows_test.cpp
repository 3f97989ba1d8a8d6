#include <gtest/gtest.h>

#include <string>

#include "tests/support/harness.h"
#include "textwin/windows.h"

namespace korvanda {
namespace {

using machine::Cell;
using textwin::Border;

struct WinRun {
  WinRun() { w.InitW(row, col); }
  std::string Text(int r, int c, int n) const { return h.Text(r, c, n); }
  testing::Harness h;
  textwin::WindowServices ws;
  textwin::Windows w{h.pc, ws};
  int row = 0;
  int col = 0;
};

std::string Repeat(std::uint8_t ch, int n) { return std::string(static_cast<std::size_t>(n), static_cast<char>(ch)); }

TEST(Windows, StartsWithTheWholeScreenAsSlotZero) {
  textwin::WindowServices ws;
  EXPECT_EQ(ws.attr, 2);
  EXPECT_EQ(ws.border, Border::Double);
  EXPECT_EQ(ws.index, 0);
  EXPECT_EQ(ws.adapter_type, -1);
  for (const textwin::WindowRecord& r : ws.stack) EXPECT_EQ(r, textwin::WindowRecord{});
  EXPECT_EQ(ws.views[3], (textwin::PageView{1, 1, 25, 80}));

  // Before the first OpenW, PrintW prints inside rows 2-24, columns 2-79.
  WinRun r;
  r.w.PrintW("x");
  EXPECT_EQ(r.h.At(2, 2), (Cell{'x', 2}));
  EXPECT_EQ(r.row, 2);
  EXPECT_EQ(r.col, 3);
}

TEST(Windows, InitBindsTheCursorAndSetsEveryPageView) {
  testing::Harness h;
  textwin::WindowServices ws;
  textwin::Windows w(h.pc, ws);
  EXPECT_EQ(w.cursor_row(), 1);  // unbound reads give (1, 1)
  ws.attr = 0x4E;
  ws.views[2] = textwin::PageView{5, 5, 6, 6};
  int row = 9, col = 9;
  w.InitW(row, col);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(col, 1);
  EXPECT_EQ(ws.attr, 2);
  EXPECT_EQ(ws.adapter_type, 3);  // detected on the way: a colour display is a VGA
  for (const auto& v : ws.views) EXPECT_EQ(v, (textwin::PageView{1, 1, 25, 80}));
}

TEST(Windows, AdapterTypeFollowsTheDisplay) {
  testing::Harness h;
  textwin::WindowServices ws;
  textwin::Windows w(h.pc, ws);
  int type = -7;
  w.GetAdapterType(type);
  EXPECT_EQ(type, 3);
  h.presenter.set_display_class(machine::DisplayClass::Monochrome);
  w.GetAdapterType(type);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(ws.adapter_type, 0);
}

TEST(Windows, ColourComposition) {
  struct Case {
    int fg, bg, attr;
  };
  for (const Case& c : {Case{0, 0, 0x00}, Case{14, 4, 0x4E}, Case{3, 1, 0x13}, Case{7, 5, 0x57}, Case{30, 1, 0x9E},
                        Case{2, 0, 0x02}, Case{31, 7, 0xFF}}) {
    WinRun r;
    r.w.SetColorW(c.fg, c.bg);
    EXPECT_EQ(r.ws.attr, c.attr) << c.fg << "," << c.bg;
    EXPECT_EQ(r.ws.background, c.bg);
  }
}

TEST(Windows, OpenDrawsFrameAndFillInTheCurrentAttribute) {
  WinRun r;
  r.w.SetColorW(14, 4);
  r.w.OpenW(0, 7, 18, 18, 62);
  EXPECT_EQ(r.Text(7, 18, 45), "\xC9" + Repeat(0xCD, 43) + "\xBB");
  for (int row = 8; row <= 17; ++row) EXPECT_EQ(r.Text(row, 18, 45), "\xBA" + std::string(43, ' ') + "\xBA") << row;
  EXPECT_EQ(r.Text(18, 18, 45), "\xC8" + Repeat(0xCD, 43) + "\xBC");
  for (int row = 7; row <= 18; ++row) {
    for (int col = 18; col <= 62; ++col) ASSERT_EQ(r.h.At(row, col).attr, 0x4E) << row << "," << col;
    EXPECT_EQ(r.h.At(row, 17), Cell{}) << row;  // nothing outside
    EXPECT_EQ(r.h.At(row, 63), Cell{}) << row;
  }
  EXPECT_EQ(r.h.At(6, 30), Cell{});
  EXPECT_EQ(r.h.At(19, 30), Cell{});
  const textwin::WindowRecord rec = r.w.current();
  EXPECT_EQ(rec, (textwin::WindowRecord{62, 18, 18, 7, 0, 0x4E, Border::Double, 0, 15, 18, 7}));
  r.w.PrintW("a");
  EXPECT_EQ(r.h.At(8, 19).ch, 'a');
}

TEST(Windows, EveryBorderStyle) {
  struct Case {
    Border style;
    std::string top, middle, bottom;
  };
  for (const Case& c :
       {Case{Border::Blank, "   ", "   ", "   "}, Case{Border::Single, "\xDA\xC4\xBF", "\xB3 \xB3", "\xC0\xC4\xD9"},
        Case{Border::Double, "\xC9\xCD\xBB", "\xBA \xBA", "\xC8\xCD\xBC"},
        Case{Border::DoubleTop, "\xD5\xCD\xB8", "\xB3 \xB3", "\xD4\xCD\xBE"},
        Case{Border::User, "***", "* *", "***"}}) {
    WinRun r;
    r.w.SetBorderW(c.style);
    r.w.OpenW(0, 3, 3, 5, 5);
    EXPECT_EQ(r.Text(3, 3, 3), c.top);
    EXPECT_EQ(r.Text(4, 3, 3), c.middle);
    EXPECT_EQ(r.Text(5, 3, 3), c.bottom);
    EXPECT_EQ(r.w.current().border, c.style);
  }
}

TEST(Windows, UserBorderFillsTheWholeRectangle) {
  WinRun r;
  r.w.SetUserBorderW(std::string(9, '\xB0'));
  r.w.SetBorderW(Border::User);
  r.w.SetColorW(7, 5);
  r.w.OpenW(0, 1, 1, 25, 80);
  for (int row = 1; row <= 25; ++row) ASSERT_EQ(r.h.Row(row), Repeat(0xB0, 80)) << row;
  EXPECT_EQ(r.h.At(13, 40).attr, 0x57);
  // A short text sets only its characters; an unknown style changes nothing.
  r.w.SetUserBorderW("+-");
  EXPECT_EQ(r.ws.borders[4], (textwin::BorderChars{'+', '-', 176, 176, 176, 176, 176, 176, 176}));
  r.w.SetBorderW(static_cast<Border>(7));
  EXPECT_EQ(r.ws.border, Border::User);
}

TEST(Windows, ThinWindowsAndClipping) {
  struct Case {
    int top, left, bottom, right;
    int ct, cl, cb, cr;  // after clipping
  };
  for (const Case& c :
       {Case{19, 63, 8, 19, 8, 19, 19, 63}, Case{20, 70, 30, 90, 20, 70, 25, 80}, Case{-5, -5, 2, 2, 1, 1, 2, 2},
        Case{0, 0, 0, 0, 1, 1, 1, 1}, Case{30, 90, 26, 85, 25, 80, 25, 80}}) {
    WinRun r;
    r.w.OpenW(0, c.top, c.left, c.bottom, c.right);
    const textwin::WindowRecord& rec = r.w.current();
    EXPECT_EQ(rec.top, c.ct);
    EXPECT_EQ(rec.left, c.cl);
    EXPECT_EQ(rec.bottom, c.cb);
    EXPECT_EQ(rec.right, c.cr);
    EXPECT_EQ(rec.start_row, c.top);  // as passed
    EXPECT_EQ(rec.start_col, c.left);
  }
  {
    // Width 1: only each row's first character; height 1: only the top row.
    WinRun r;
    r.w.OpenW(0, 2, 5, 4, 5);
    EXPECT_EQ(r.Text(2, 5, 1), "\xC9");
    EXPECT_EQ(r.Text(3, 5, 1), "\xBA");
    EXPECT_EQ(r.Text(4, 5, 1), "\xC8");
    r.w.OpenW(0, 10, 5, 10, 9);
    EXPECT_EQ(r.Text(10, 5, 5), "\xC9\xCD\xCD\xCD\xBB");
    r.w.OpenW(0, 12, 5, 13, 6);
    EXPECT_EQ(r.Text(12, 5, 2), "\xC9\xBB");
    EXPECT_EQ(r.Text(13, 5, 2), "\xC8\xBC");
  }
  {
    // A narrower page view clips too.
    WinRun r;
    r.w.SetViewW(0, 5, 10, 15, 40);
    r.w.OpenW(0, 1, 1, 25, 80);
    EXPECT_EQ(r.w.current().top, 5);
    EXPECT_EQ(r.w.current().right, 40);
    EXPECT_EQ(r.h.At(4, 10), Cell{});
    EXPECT_EQ(r.h.At(5, 41), Cell{});
    r.w.SetViewW(4, 1, 1, 2, 2);  // ignored
    EXPECT_EQ(r.ws.views[0], (textwin::PageView{5, 10, 15, 40}));
  }
}

TEST(Windows, StackIsCircularWithTenSlots) {
  WinRun r;
  for (int i = 1; i <= 11; ++i) r.w.OpenW(0, i, i, i + 5, i + 5);
  EXPECT_EQ(r.ws.index, 1);  // the eleventh reused the oldest slot
  EXPECT_EQ(r.w.current().top, 11);
  r.w.CloseLastW();
  EXPECT_EQ(r.ws.index, 0);
  EXPECT_EQ(r.w.current().top, 10);
  r.w.CloseLastW();
  EXPECT_EQ(r.ws.index, 9);
  EXPECT_EQ(r.w.current().top, 9);
}

TEST(Windows, CloseWithoutSaveAreaLeavesTheScreenAndPrintsInThePreviousWindow) {
  WinRun r;
  r.w.OpenW(0, 2, 2, 10, 30);
  r.w.OpenW(0, 5, 5, 8, 20);
  const std::vector<Cell> before = r.h.pc.display.cells();
  r.w.CloseLastW();
  EXPECT_EQ(r.h.pc.display.cells(), before);
  r.row = 1;
  r.col = 1;
  r.w.PrintW("z");
  EXPECT_EQ(r.h.At(3, 3).ch, 'z');
}

TEST(Windows, SaveAreaIsRestoredOnClose) {
  WinRun r;
  r.h.pc.console.Locate(6, 6);
  r.h.pc.console.Print("under");
  const std::vector<Cell> before = r.h.pc.display.cells();
  r.w.SetColorW(14, 4);
  r.w.OpenW(7, 4, 4, 9, 20);
  EXPECT_NE(r.h.pc.display.cells(), before);
  r.w.CloseLastW();
  EXPECT_EQ(r.h.pc.display.cells(), before);
}

struct FlowRun : WinRun {
  // A window whose inside is rows 3-12 (ten rows), columns 11-20.
  FlowRun() {
    w.OpenW(0, 2, 10, 13, 21);
    row = 1;
    col = 1;
  }
  std::string Inside(int r) const { return Text(r, 11, 10); }
};

TEST(WindowPrint, ElevenLinesInTenRowsScrollOnceBeforeTheEleventh) {
  FlowRun r;
  for (int i = 1; i <= 10; ++i) r.w.PrintW("line " + std::to_string(i) + "\n");
  EXPECT_EQ(r.Inside(3), "line 1    ");
  EXPECT_EQ(r.Inside(12), "line 10   ");
  EXPECT_EQ(r.row, 13);  // one below the inside
  EXPECT_EQ(r.col, 11);
  r.w.PrintW("line 11\n");
  EXPECT_EQ(r.Inside(3), "line 2    ");
  EXPECT_EQ(r.Inside(11), "line 10   ");
  EXPECT_EQ(r.Inside(12), "line 11   ");
  EXPECT_EQ(r.Text(2, 10, 12), "\xC9" + Repeat(0xCD, 10) + "\xBB");  // the frame untouched
  EXPECT_EQ(r.Text(13, 10, 12), "\xC8" + Repeat(0xCD, 10) + "\xBC");
}

TEST(WindowPrint, LongTextWrapsAndScrollsAtTheBottom) {
  FlowRun r;
  r.w.PrintW("abcdefghijKLMNO");
  EXPECT_EQ(r.Inside(3), "abcdefghij");
  EXPECT_EQ(r.Text(4, 11, 5), "KLMNO");
  EXPECT_EQ(r.row, 4);
  EXPECT_EQ(r.col, 16);
  // From the bottom row the next piece scrolls the inside first.
  r.row = 12;
  r.col = 1;
  r.w.PrintW("0123456789wrapped");
  EXPECT_EQ(r.Inside(11), "0123456789");
  EXPECT_EQ(r.Text(12, 11, 7), "wrapped");
  EXPECT_EQ(r.Text(3, 11, 5), "KLMNO");  // the first row scrolled away
  // A text that fills the row exactly leaves the cursor past the edge;
  // the next print wraps to the next row.
  FlowRun s;
  s.w.PrintW("0123456789");
  EXPECT_EQ(s.row, 3);
  EXPECT_EQ(s.col, 21);
  s.w.PrintW("x");
  EXPECT_EQ(s.h.At(4, 11).ch, 'x');
}

TEST(WindowPrint, LineEndsAndTheirBlanks) {
  {
    // A bare line feed clears from the cursor to the right inside edge.
    FlowRun r;
    for (int c = 11; c <= 20; ++c) r.h.pc.display.set_cell(3, c, Cell{'#', 7});
    r.col = 15;
    r.w.PrintW("\n");
    EXPECT_EQ(r.Text(3, 11, 10), "####      ");
    EXPECT_EQ(r.h.At(3, 15).attr, 2);
    EXPECT_EQ(r.row, 4);
    EXPECT_EQ(r.col, 11);
  }
  {
    // A carriage return on the bottom row scrolls at once; the cursor stays there.
    FlowRun r;
    r.w.PrintW("top\n");
    r.row = 12;
    r.w.PrintW("last\r");
    EXPECT_EQ(r.Inside(11), "last      ");
    EXPECT_EQ(r.Inside(12), std::string(10, ' '));
    EXPECT_EQ(r.row, 12);
    EXPECT_EQ(r.col, 11);
  }
  {
    // CR LF: the carriage return is written as its glyph, the line feed ends the line.
    FlowRun r;
    r.w.PrintW("ab\r\n");
    EXPECT_EQ(r.Text(3, 11, 3), "ab\r");
    EXPECT_EQ(r.row, 4);
  }
  {
    // Other control characters are glyphs too.
    FlowRun r;
    r.w.PrintW(std::string("\x1b[2J\x07\0", 6));
    EXPECT_EQ(r.Text(3, 11, 6), std::string("\x1b[2J\x07\0", 6));
  }
  {
    // A bare line end below the bottom row scrolls like any line: the last line stays.
    FlowRun r;
    for (int i = 1; i <= 10; ++i) r.w.PrintW("L" + std::to_string(i) + "\n");
    r.w.PrintW("\n");
    EXPECT_EQ(r.Inside(11), "L10       ");
    EXPECT_EQ(r.Inside(12), std::string(10, ' '));
  }
}

TEST(WindowPrint, PrintAtUsesThePageViewAndItsOwnAttribute) {
  WinRun r;
  r.w.OpenW(0, 7, 18, 18, 62);
  r.w.PrintAtW("Press Esc to Exit", 14, 19, 33);
  EXPECT_EQ(r.Text(19, 33, 17), "Press Esc to Exit");
  EXPECT_EQ(r.h.At(19, 33).attr, 14);
  EXPECT_EQ(r.row, 19);
  EXPECT_EQ(r.col, 50);
  EXPECT_EQ(r.h.pc.display.cursor().row, 19);
  EXPECT_EQ(r.h.pc.display.cursor().col, 50);
  // Past the last column it wraps to the next row of the page.
  r.w.PrintAtW("abcdef", 0x1F, 3, 78);
  EXPECT_EQ(r.Text(3, 78, 3), "abc");
  EXPECT_EQ(r.Text(4, 1, 3), "def");
  // A line feed on the last row leaves the cursor below the page; the next
  // print there scrolls the page first.
  r.w.PrintAtW("bottom\n", 0x1F, 25, 1);
  EXPECT_EQ(r.Text(25, 1, 6), "bottom");
  EXPECT_EQ(r.row, 26);
  r.w.PrintAtW("next", 0x1F, r.row, r.col);
  EXPECT_EQ(r.Text(24, 1, 6), "bottom");
  EXPECT_EQ(r.Text(25, 1, 4), "next");
  EXPECT_EQ(r.Text(3, 1, 3), "def");  // row 4 moved up to row 3
}

TEST(Windows, ClearPageBlanksTheViewAndHomesBothCursors) {
  WinRun r;
  r.h.pc.console.Print("text");
  r.w.SetColorW(5, 1);
  r.row = 9;
  r.col = 9;
  r.h.pc.display.cursor().row = 9;
  r.w.ClearPageW();
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(r.h.Row(row), std::string(80, ' '));
  EXPECT_EQ(r.h.At(25, 80).attr, 0x15);
  EXPECT_EQ(r.row, 1);
  EXPECT_EQ(r.col, 1);
  EXPECT_EQ(r.h.pc.display.cursor().row, 1);
  EXPECT_EQ(r.h.pc.display.cursor().col, 1);
}

TEST(Windows, OtherPagesAreNotShown) {
  WinRun r;
  const std::vector<Cell> before = r.h.pc.display.cells();
  r.w.SetViewPage(2);
  r.w.SetColorW(14, 4);
  r.w.OpenW(0, 1, 1, 3, 10);
  r.w.PrintW("hidden");
  EXPECT_EQ(r.h.pc.display.cells(), before);
  EXPECT_EQ(r.w.PageCell(2, 2, 2).ch, 'h');
  EXPECT_EQ(r.w.PageCell(2, 1, 1).ch, 0xC9);
  r.w.SetViewPage(9);  // ignored
  EXPECT_EQ(r.ws.current_page, 2);
  r.w.SetViewPage(0);
  r.w.OpenW(0, 1, 1, 3, 10);
  EXPECT_EQ(r.h.At(1, 1).ch, 0xC9);
}

}  // namespace
}  // namespace korvanda
