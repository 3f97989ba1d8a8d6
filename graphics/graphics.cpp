/*
 * Draws pixels, text, banners and palettes on the PC's display, and sets its modes. Colours and
 * font are kept in state_ and the text cursor in the display, so a call draws with what earlier
 * calls left there. Lines, boxes and banners all end in PutPixel with the current foreground.
 * Printed characters go through DrawChar, which writes a cell at the cursor without moving it, and
 * then Advance, which wraps and scrolls.
 */
#include "graphics/graphics.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "machine/fonts.h"

namespace korvanda::graphics {

using machine::Cell;
using machine::PixelRect;
using machine::VideoMode;

void Graphics::DetectAdapter(int& type, int& mono) const {
  if (pc_.presenter.display_class() == machine::DisplayClass::Monochrome) {
    type = kAdapterMda;
    mono = 1;
  } else {
    type = kAdapterVga;
    mono = 0;
  }
}

void Graphics::SetMode(VideoMode mode) {
  pc_.display.SetMode(mode);
  pc_.console.Reset();
}

void Graphics::SetMode13(int on) { SetMode(on != 0 ? VideoMode::Graphics320x200x256 : VideoMode::Text80x25); }

void Graphics::SetMode4(int on) { SetMode(on != 0 ? VideoMode::Graphics320x200x256 : VideoMode::Text80x25); }

void Graphics::SetTextPos(int row, int col) {
  // The cursor counts from 1, so (0, 99) on 25 rows of 80 becomes row 1, column 80. It is changed
  // through a reference, so Touch has to tell the display.
  machine::CursorState& c = pc_.display.cursor();
  c.row = std::clamp(row, 1, pc_.display.rows());
  c.col = std::clamp(col, 1, pc_.display.cols());
  pc_.display.Touch();
}

void Graphics::SetColors(int fg, int bg) {
  state_.fg = static_cast<std::uint8_t>(fg & 255);
  state_.bg = static_cast<std::uint8_t>(bg & 255);
}

void Graphics::GetColors(int& fg, int& bg) const {
  fg = state_.fg;
  bg = state_.bg;
}

void Graphics::ClearGraphics() {
  // The text attribute holds four bits of each colour: foreground 15 on background 1 gives 31. The
  // background also goes in whole, as pixels have 256 colours.
  pc_.display.Clear(state_.bg, static_cast<std::uint8_t>((state_.fg & 15) | ((state_.bg & 15) << 4)));
  SetTextPos(1, 1);
}

void Graphics::PutPixel(int x, int y) { pc_.display.set_pixel(x, y, state_.fg); }

void Graphics::PutPixelRun(int x, int y, const std::uint8_t* colours, int n) {
  if (n <= 0) return;
  pc_.display.set_pixel_run(x, y, colours, n);
  // Leaves the foreground as drawing pixel by pixel would, at the last colour of the run; with n
  // at 0 there would be no such colour, hence the check above.
  state_.fg = colours[n - 1];
}

int Graphics::GetPixel(int x, int y) const { return pc_.display.pixel(x, y); }

void Graphics::DrawLine(int x1, int y1, int x2, int y2) {
  if (x1 == x2) {
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) PutPixel(x1, y);
    return;
  }
  if (y1 == y2) {
    for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) PutPixel(x, y1);
    return;
  }
  const bool x_major = std::abs(x2 - x1) > std::abs(y2 - y1);
  // Walk along the major axis, in increasing order of it.
  int a1 = x_major ? x1 : y1, b1 = x_major ? y1 : x1;
  int a2 = x_major ? x2 : y2, b2 = x_major ? y2 : x2;
  // Swapping the ends makes a grow, whichever way the line was given; b may then fall, which step
  // takes care of.
  if (a1 > a2) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  const int step = b2 > b1 ? 1 : -1;
  const int da = a2 - a1;
  const int db = std::abs(b2 - b1);
  // The sign of error tells whether the line has moved far enough for b to step. From (0,0) to
  // (4,2) it runs 0, -4, 0, -4, 0 and gives (0,0), (1,1), (2,1), (3,2), (4,2).
  int error = 2 * db - da;
  int a = a1, b = b1;
  auto plot = [&] { x_major ? PutPixel(a, b) : PutPixel(b, a); };
  plot();
  for (int n = 0; n < da; ++n) {
    ++a;
    if (error < 0) {
      error += 2 * db;
    } else {
      b += step;
      error += 2 * (db - da);
    }
    plot();
  }
}

void Graphics::DrawBox(int x1, int y1, int x2, int y2, int fill) {
  if (fill != 0) {
    for (int x = std::max(x1, x2); x >= std::min(x1, x2); --x) DrawLine(x, y1, x, y2);
    return;
  }
  DrawLine(x1, y1, x2, y1);
  DrawLine(x1, y1, x1, y2);
  DrawLine(x1, y2, x2, y2);
  DrawLine(x2, y1, x2, y2);
}

void Graphics::DrawChar(std::uint8_t ch, std::uint8_t fg, std::uint8_t bg) {
  const machine::CursorState& c = pc_.display.cursor();
  const auto attr = static_cast<std::uint8_t>((fg & 15) | ((bg & 15) << 4));
  pc_.display.set_cell(c.row, c.col, Cell{ch, attr}, fg, bg);
}

// The next row; the last one scrolls the whole screen up a text row, the
// freed row in the background colour.
void Graphics::LineFeed() {
  machine::Display& d = pc_.display;
  if (d.cursor().row >= d.rows()) {
    d.ScrollUp(1, 1, d.rows(), d.cols(), static_cast<std::uint8_t>((state_.bg & 15) << 4), state_.bg);
  } else {
    ++d.cursor().row;
  }
  d.Touch();
}

void Graphics::NewLine() {
  pc_.display.cursor().col = 1;
  LineFeed();
}

void Graphics::Advance() {
  machine::Display& d = pc_.display;
  // A character in the last column wraps at once, so one in the bottom right corner scrolls the
  // screen.
  if (d.cursor().col >= d.cols()) {
    NewLine();
  } else {
    ++d.cursor().col;
    d.Touch();
  }
}

void Graphics::PrintGraphics(std::string_view text) {
  machine::Display& d = pc_.display;
  for (const char raw : text) {
    const auto ch = static_cast<std::uint8_t>(raw);
    switch (ch) {
      // Carriage return moves only the column and line feed (10) only the row, so a new line needs
      // both.
      case 13:
        d.cursor().col = 1;
        d.Touch();
        break;
      case 10: LineFeed(); break;
      case 8:
        if (d.cursor().col > 1) --d.cursor().col;
        d.Touch();
        break;
      case 9: {
        const int col0 = d.cursor().col - 1;
        // From column 4, col0 is 3 and next is 8: five blanks fill columns 4 to 8 and the cursor
        // stands at 9. With 40 columns, a tab from column 34 gives next 40 and starts a new row
        // without blanks.
        const int next = (col0 / 8 + 1) * 8;
        if (next >= d.cols()) {
          NewLine();
        } else {
          for (int c = col0; c < next; ++c) {
            DrawChar(' ', state_.fg, state_.bg);
            ++d.cursor().col;
          }
        }
        break;
      }
      case 12: ClearGraphics(); break;
      case 7: pc_.sound.Beep(); break;
      case 11:
        // The adapter's teletype output draws it as its glyph on black.
        DrawChar(ch, state_.fg, 0);
        Advance();
        break;
      default:
        DrawChar(ch, state_.fg, state_.bg);
        Advance();
        break;
    }
  }
}

void Graphics::PrintGraphicsLine(std::string_view text) {
  PrintGraphics(text);
  NewLine();
}

void Graphics::LoadPalette(std::span<const std::uint8_t> buffer, int n) {
  // Entries are four bytes, blue first, and only whole ones count: 10 bytes load two. Dividing by
  // 4 brings 0-255 down to the DAC's 0-63.
  n = std::min(std::clamp(n, 1, 256), static_cast<int>(buffer.size() / 4));
  for (int i = 0; i < n; ++i) {
    const std::uint8_t* e = &buffer[static_cast<std::size_t>(i) * 4];
    pc_.display.SetDac(i, static_cast<std::uint8_t>(e[2] / 4), static_cast<std::uint8_t>(e[1] / 4),
                       static_cast<std::uint8_t>(e[0] / 4));
  }
}

void Graphics::SavePalette(std::span<std::uint8_t> buffer, int n) const {
  n = std::min(std::clamp(n, 1, 256), static_cast<int>(buffer.size() / 4));
  for (int i = 0; i < n; ++i) {
    const auto rgb = pc_.display.dac(i);
    std::uint8_t* e = &buffer[static_cast<std::size_t>(i) * 4];
    // The two bits lost in loading do not come back: 255 was stored as 63 and is saved as 252.
    e[0] = static_cast<std::uint8_t>(rgb[2] * 4);
    e[1] = static_cast<std::uint8_t>(rgb[1] * 4);
    e[2] = static_cast<std::uint8_t>(rgb[0] * 4);
    e[3] = 0;
  }
}

void Graphics::SetFont(int n) { state_.font = (n >= 0 && n <= 2) ? n : 0; }

int Graphics::FontByte(int c, int r) const {
  return machine::BuiltinFont(state_.font).Row(static_cast<std::uint8_t>(c & 255), r);
}

int Graphics::FontHeight() const { return machine::BuiltinFont(state_.font).height_px; }

int Graphics::BitMask(int n) { return (n >= 0 && n <= 15) ? (1 << n) : 0; }

void Graphics::Banner(std::string_view text, int x, int y, int xscale, int yscale) {
  const int h = FontHeight();
  const bool single = xscale <= 1 && yscale <= 1;
  PixelRect ink{};
  auto include = [&ink](int ax, int ay, int bx, int by) {
    const PixelRect r{std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
    if (ink.empty()) {
      ink = r;
    } else {
      ink = {std::min(ink.x0, r.x0), std::min(ink.y0, r.y0), std::max(ink.x1, r.x1), std::max(ink.y1, r.y1)};
    }
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int code = static_cast<std::uint8_t>(text[i]);
    const int cx = static_cast<int>(i) * 8;
    for (int j = 0; j < h; ++j) {
      const int bits = FontByte(code, j);
      for (int k = 0; k < 8; ++k) {
        // The font row's highest bit is its leftmost pixel: k = 0 tests 128.
        if ((bits & BitMask(7 - k)) == 0) continue;
        if (single) {
          PutPixel(x + cx + k, y + j);
          include(x + cx + k, y + j, x + cx + k, y + j);
        } else {
          const int gx = (cx + k) * xscale + x;
          const int gy = j * yscale + y;
          DrawBox(gx, gy, gx + xscale - 1, gy + yscale - 1, 1);
          include(gx, gy, gx + xscale - 1, gy + yscale - 1);
        }
      }
    }
  }
  if (ink.empty()) {
    // Nothing set (blanks only): the text's own box stands for it.
    const int w = static_cast<int>(text.size()) * 8 * std::max(xscale, 1);
    // Corners are inclusive, hence the - 1. Two blanks at xscale 2 give 32 pixels, and an empty
    // text still gets a width of 1.
    ink = {x, y, x + std::max(w, 1) - 1, y + h * std::max(yscale, 1) - 1};
  }
  pc_.display.AddBanner(machine::BannerText{x, y, xscale, yscale, std::string(text)}, ink);
}

}  // namespace korvanda::graphics
