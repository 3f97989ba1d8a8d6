// What a terminal shows, cell by cell, and the writer that brings the
// terminal from one frame to the next with the fewest sequences: only cells
// that changed go out, colours in the depth the terminal has. Pure: the
// writer appends bytes to a string and keeps a copy of what it wrote.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/display.h"
#include "host/terminal/caps.h"

namespace korvanda::host {

struct TermCell {
  char32_t ch = U' ';
  machine::Rgb fg{170, 170, 170};
  machine::Rgb bg{};
  bool blink = false;
  // A line along the cell's foot (a rule of a picture): in its own colour
  // where the terminal has coloured underlines, else in the foreground.
  bool underline = false;
  machine::Rgb underline_colour{};
  bool operator==(const TermCell&) const = default;
};

// The terminal's cursor shapes (DECSCUSR codes).
enum class CursorShape : int { Block = 1, Underline = 3 };

struct TermCursor {
  int row = 1;  // from 1
  int col = 1;
  bool visible = false;
  CursorShape shape = CursorShape::Underline;
  bool operator==(const TermCursor&) const = default;
};

struct Frame {
  int rows = 0;
  int cols = 0;
  std::vector<TermCell> cells;  // row-major
  TermCursor cursor{};

  Frame() = default;
  Frame(int r, int c) : rows(r), cols(c), cells(static_cast<std::size_t>(r * c)) {}
  TermCell& at(int row, int col) { return cells[static_cast<std::size_t>((row - 1) * cols + (col - 1))]; }
  const TermCell& at(int row, int col) const { return cells[static_cast<std::size_t>((row - 1) * cols + (col - 1))]; }
  bool operator==(const Frame&) const = default;
};

// The text screen as the terminal should show it: characters through the
// code page 437 table, colours through the palette registers, blink.
Frame TextFrame(const machine::Display& display);
// The cursor as a terminal can show it (shape from the scan lines).
TermCursor CursorOf(const machine::Display& display);

// Nearest colours of the smaller palettes.
int NearestVga(machine::Rgb c);       // index of the 16 PC colours
int NearestXterm256(machine::Rgb c);  // 16..255: the 6x6x6 cube and the grey ramp
machine::Rgb Xterm256Colour(int index);

class FrameWriter {
 public:
  // coloured_underline: the terminal takes SGR 58 (the underline's colour).
  explicit FrameWriter(ColourDepth depth, bool coloured_underline = false)
      : depth_(depth), coloured_underline_(coloured_underline) {}

  // Appends what turns the terminal's screen into next. A full repaint
  // (after Invalidate, or a frame of another size) clears the screen first.
  void Write(const Frame& next, std::string& out);
  // Writes row `row` of f whole where it stands, over whatever the screen
  // shows (a picture's last row); the screen is unknown afterwards.
  void WriteRow(const Frame& f, int row, std::string& out);
  // The terminal's screen is unknown (start, resume, resize, a notice).
  void Invalidate() { valid_ = false; }
  // The terminal's first 16 colours are the PC's: a PC colour goes out as
  // its number in 256 colours too.
  void set_pc_palette(bool on) { pc_palette_ = on; }
  ColourDepth depth() const { return depth_; }
  // The SGR parameters of a colour in the terminal's depth: base 38 for the
  // foreground, 48 the background, 58 the underline.
  std::string ColourParams(machine::Rgb c, int base);
  const Frame& shown() const { return shown_; }

 private:
  struct Pen {
    std::string fg;  // SGR parameters, "" when not yet set
    std::string bg;
    std::string underline;  // "" without
    bool blink = false;
    bool operator==(const Pen&) const = default;
  };
  Pen PenFor(const TermCell& c);
  // NearestXterm256 with a memory: a screen has few colours, looked up often.
  int Nearest256(machine::Rgb c);
  void SetPen(const Pen& p, std::string& out);
  void MoveTo(int row, int col, std::string& out);

  ColourDepth depth_;
  bool coloured_underline_ = false;
  bool pc_palette_ = false;
  struct CachedColour {
    std::uint32_t rgb_plus_one = 0;  // 0: empty
    int index = 0;
  };
  std::array<CachedColour, 256> nearest_cache_{};
  Frame shown_{};
  bool valid_ = false;
  Pen pen_{};
  bool pen_known_ = false;
  // Where the terminal's cursor is; unknown after a character that some
  // terminals may draw wide, and after the last column.
  int row_ = 0;
  int col_ = 0;
  bool cursor_known_ = false;
  TermCursor shown_cursor_{};
  bool shown_cursor_known_ = false;
};

}  // namespace korvanda::host
