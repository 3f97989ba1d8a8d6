/*
 * Turns the emulated text screen into a Frame, and turns the step from one Frame to the next into
 * escape sequences. TextFrame resolves characters and attributes to Unicode and RGB;
 * FrameWriter::Write compares the result with its copy of the last frame, and for each cell to
 * send goes through MoveTo, PenFor and SetPen. The writer also tracks the terminal's pen and
 * cursor position, so its output has to reach the terminal complete and in order. WriteRow and
 * Invalidate drop the copy, which makes the next Write repaint everything.
 */
#include "host/terminal/frame.h"

#include <climits>

#include "machine/cp437.h"

namespace korvanda::host {
namespace {

// Squared, so good only for comparing; the largest value, 3 * 255 * 255 = 195075, fits an int.
int Distance(machine::Rgb a, machine::Rgb b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

// PC colour order is blue-green-red, the ANSI order red-green-blue.
int AnsiOf(int vga) { return ((vga & 1) << 2) | (vga & 2) | ((vga & 4) >> 2); }

bool Bright(machine::Rgb c) { return c.r + c.g + c.b > 3 * 128; }

// Characters every terminal draws one cell wide; after any other non-ASCII
// character the cursor is placed afresh.
bool SurelyNarrow(char32_t ch) { return ch < 0x80 || (ch >= 0x2500 && ch <= 0x259F); }

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

}  // namespace

TermCursor CursorOf(const machine::Display& display) {
  const machine::CursorState& c = display.cursor();
  TermCursor t;
  t.row = c.row;
  t.col = c.col;
  // A start line past the end line (or bit 5 set) hides the PC's cursor.
  t.visible = !display.graphics() && c.visible && c.start_line <= c.end_line && (c.start_line & 0x20) == 0;
  t.shape = c.end_line - c.start_line >= 3 ? CursorShape::Block : CursorShape::Underline;
  return t;
}

Frame TextFrame(const machine::Display& display) {
  Frame f(display.rows(), display.cols());
  std::array<machine::Rgb, 16> colours{};
  for (int i = 0; i < 16; ++i) colours[static_cast<std::size_t>(i)] = display.TextColour(i);
  const std::vector<machine::Cell>& cells = display.cells();
  // Cells beyond the shorter of the two lists are left out, or keep their blank default.
  for (std::size_t i = 0; i < cells.size() && i < f.cells.size(); ++i) {
    const machine::Cell c = cells[i];
    TermCell& t = f.cells[i];
    t.ch = machine::Cp437ToUnicode(c.ch);
    t.fg = colours[c.attr & 15];
    // Bit 7 is taken as blink, so only three bits pick the background: attribute 0x9E is colour 14
    // on 1, blinking.
    t.bg = colours[(c.attr >> 4) & 7];
    t.blink = (c.attr & 0x80) != 0;
  }
  f.cursor = CursorOf(display);
  return f;
}

int NearestVga(machine::Rgb c) {
  const auto& vga = machine::VgaTextColours();
  int best = 0, best_d = INT_MAX;
  for (int i = 0; i < 16; ++i) {
    const int d = Distance(c, vga[static_cast<std::size_t>(i)]);
    // The strict comparison keeps the lowest index among equals, and an exact palette colour is
    // found at distance 0.
    if (d < best_d) best = i, best_d = d;
  }
  return best;
}

machine::Rgb Xterm256Colour(int index) {
  if (index < 16) return machine::VgaTextColours()[static_cast<std::size_t>(index & 15)];
  if (index < 232) {
    // Base-6 digits, red first: index 67 gives i = 51, digits 1, 2, 3 and so the colour (95, 135,
    // 175).
    const int i = index - 16;
    return machine::Rgb{static_cast<std::uint8_t>(kCubeLevels[i / 36]),
                        static_cast<std::uint8_t>(kCubeLevels[(i / 6) % 6]),
                        static_cast<std::uint8_t>(kCubeLevels[i % 6])};
  }
  // The ramp runs from 8 at index 232 to 238 at index 255.
  const auto v = static_cast<std::uint8_t>(8 + 10 * (index - 232));
  return machine::Rgb{v, v, v};
}

int NearestXterm256(machine::Rgb c) {
  // The first 16 are the user's theme colours, so only the fixed ones count.
  int best = 16, best_d = INT_MAX;
  for (int i = 16; i < 256; ++i) {
    const int d = Distance(c, Xterm256Colour(i));
    if (d < best_d) best = i, best_d = d;
  }
  return best;
}

int FrameWriter::Nearest256(machine::Rgb c) {
  const std::uint32_t key = (std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b) + 1;
  // A colliding colour replaces the slot's old one; the key's added one tells black from an empty
  // slot.
  CachedColour& slot = nearest_cache_[(c.r * 7 + c.g * 31 + c.b * 131) & 255];
  if (slot.rgb_plus_one != key) slot = CachedColour{key, NearestXterm256(c)};
  return slot.index;
}

std::string FrameWriter::ColourParams(machine::Rgb c, int base) {
  switch (depth_) {
    case ColourDepth::TrueColour:
      return std::to_string(base) + ";2;" + std::to_string(c.r) + ";" + std::to_string(c.g) + ";" + std::to_string(c.b);
    case ColourDepth::Xterm256: {
      if (pc_palette_) {
        const int i = NearestVga(c);
        // Only an exact PC colour may use the low numbers; others fall through to the fixed 240.
        // PC colour 1 (blue) goes out as 4, PC colour 9 as 12.
        if (machine::VgaTextColours()[static_cast<std::size_t>(i)] == c) {
          return std::to_string(base) + ";5;" + std::to_string((i & 8) | AnsiOf(i & 7));
        }
      }
      return std::to_string(base) + ";5;" + std::to_string(Nearest256(c));
    }
    case ColourDepth::Ansi16: {
      const int i = NearestVga(c);
      // The underline colour has no short codes like the 30s and 90s, so it goes out in the
      // indexed form.
      if (base == 58) return "58;5;" + std::to_string((i & 8) | AnsiOf(i & 7));
      // For the foreground (38), PC colour 1 gives 30 + 4 = 34 and colour 9 gives 90 + 4 = 94; the
      // background (48) gives 44 and 104.
      return std::to_string((i < 8 ? base - 8 : base + 52) + AnsiOf(i & 7));
    }
    case ColourDepth::Mono: break;
  }
  return {};
}

FrameWriter::Pen FrameWriter::PenFor(const TermCell& c) {
  Pen p;
  p.blink = c.blink;
  // Without coloured underlines the line takes the foreground: a blank
  // cell lends it the line's colour.
  const machine::Rgb fg = c.underline && !coloured_underline_ && c.ch == U' ' ? c.underline_colour : c.fg;
  if (depth_ == ColourDepth::Mono) {
    // Bright text in bold; light backgrounds in reverse video.
    p.fg = NearestVga(fg) >= 8 ? "1" : "22";
    p.bg = Bright(c.bg) && !Bright(fg) ? "7" : "27";
  } else {
    p.fg = ColourParams(fg, 38);
    p.bg = ColourParams(c.bg, 48);
  }
  if (c.underline) {
    p.underline = "4";
    // The colour travels with the 4, so a change of line colour alone makes the strings differ and
    // is sent.
    if (coloured_underline_ && depth_ != ColourDepth::Mono) p.underline += ";" + ColourParams(c.underline_colour, 58);
  }
  return p;
}

void FrameWriter::SetPen(const Pen& p, std::string& out) {
  if (pen_known_ && p == pen_) return;
  out += "\x1b[";
  if (!pen_known_) {
    // The leading 0 clears whatever was set before, so blink and underline need sending only when
    // on.
    out += "0;";
    out += p.fg;
    out += ';';
    out += p.bg;
    if (p.blink) out += ";5";
    if (!p.underline.empty()) out += ";" + p.underline;
  } else {
    // The pens differ in at least one field here, so the list is never empty; an empty one would
    // reset all attributes.
    bool first = true;
    auto add = [&](const std::string& s) {
      if (!first) out += ';';
      out += s;
      first = false;
    };
    if (p.fg != pen_.fg) add(p.fg);
    if (p.bg != pen_.bg) add(p.bg);
    if (p.blink != pen_.blink) add(p.blink ? "5" : "25");
    if (p.underline != pen_.underline) add(p.underline.empty() ? "24" : p.underline);
  }
  out += 'm';
  pen_ = p;
  pen_known_ = true;
}

void FrameWriter::MoveTo(int row, int col, std::string& out) {
  if (cursor_known_ && row_ == row && col_ == col) return;
  out += "\x1b[";
  AppendNumber(out, row);
  out += ';';
  AppendNumber(out, col);
  out += 'H';
  row_ = row;
  col_ = col;
  cursor_known_ = true;
}

void FrameWriter::WriteRow(const Frame& f, int row, std::string& out) {
  // The row is drawn over unknown content, so neither the remembered pen nor the position can be
  // relied on.
  pen_known_ = false;
  cursor_known_ = false;
  for (int c = 1; c <= f.cols; ++c) {
    const TermCell& cell = f.at(row, c);
    MoveTo(row, c, out);
    SetPen(PenFor(cell), out);
    machine::AppendUtf8(out, cell.ch);
    if (SurelyNarrow(cell.ch) && c < f.cols) {
      // The terminal has moved one column on by itself; following it here spares a move before the
      // next cell.
      ++col_;
    } else {
      cursor_known_ = false;
    }
  }
  out += "\x1b[0m";
  pen_known_ = false;
  valid_ = false;
}

void FrameWriter::Write(const Frame& next, std::string& out) {
  // A change of size must force a full repaint, as shown_ could not be indexed by the new frame's
  // positions.
  const bool full = !valid_ || next.rows != shown_.rows || next.cols != shown_.cols;
  bool hid_cursor = false;
  // Called only when a cell is about to be sent, so an unchanged frame with an unchanged cursor
  // appends nothing.
  auto hide_once = [&] {
    if (hid_cursor) return;
    hid_cursor = true;
    // The cursor stays out of sight while cells change; synchronised
    // output (where the terminal knows it) shows the frame in one piece.
    out += "\x1b[?2026h\x1b[?25l";
  };
  if (full) {
    hide_once();
    pen_known_ = false;
    // Attributes are reset before clearing, because many terminals erase with the current
    // background colour.
    out += "\x1b[0m\x1b[2J";
    cursor_known_ = false;
    shown_cursor_known_ = false;
  }
  for (int r = 1; r <= next.rows; ++r) {
    for (int c = 1; c <= next.cols; ++c) {
      const TermCell& cell = next.at(r, c);
      if (!full && cell == shown_.at(r, c)) continue;
      hide_once();
      MoveTo(r, c, out);
      SetPen(PenFor(cell), out);
      machine::AppendUtf8(out, cell.ch);
      // After the last column terminals differ on whether the cursor has wrapped, so its position
      // counts as unknown.
      if (SurelyNarrow(cell.ch) && c < next.cols) {
        ++col_;
      } else {
        cursor_known_ = false;
      }
    }
  }
  const TermCursor& want = next.cursor;
  // Sending cells hid and moved the cursor, so it has to be put back even when the wanted one has
  // not changed.
  if (hid_cursor || !shown_cursor_known_ || !(want == shown_cursor_)) {
    if (want.visible) {
      MoveTo(want.row, want.col, out);
      if (!shown_cursor_known_ || want.shape != shown_cursor_.shape) {
        out += "\x1b[";
        AppendNumber(out, static_cast<int>(want.shape));
        out += " q";
      }
      if (hid_cursor || !shown_cursor_known_ || !shown_cursor_.visible) out += "\x1b[?25h";
    } else if (!hid_cursor && (!shown_cursor_known_ || shown_cursor_.visible)) {
      out += "\x1b[?25l";
    }
    shown_cursor_ = want;
    shown_cursor_known_ = true;
  }
  // Closes the synchronised output that hide_once opened, after the cursor is placed, so both
  // appear together.
  if (hid_cursor) out += "\x1b[?2026l";
  shown_ = next;
  valid_ = true;
}

}  // namespace korvanda::host
