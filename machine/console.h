// The ordinary console output of the emulated PC: print at the cursor in the
// current colours, line ends, wrapping at the right edge, scrolling inside an
// output band of rows. Works in every mode (graphics modes draw glyphs).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "machine/display.h"

namespace korvanda::machine {

class Console {
 public:
  explicit Console(Display& display) : display_(&display) {}

  // Foreground 0-31 (16-31 blink), background 0-7 in text mode; in
  // graphics modes colour indexes (0-15, or 0-255 in the 256-colour mode).
  void SetColors(int fg, int bg);
  int fg() const { return fg_; }
  int bg() const { return bg_; }
  std::uint8_t attr() const;

  // Rows and columns from 1. A column past the last one is kept as a pending
  // wrap: the next character starts the next line.
  void Locate(int row, int col);
  int row() const { return display_->cursor().row; }
  int col() const { return pending_wrap_ ? display_->cols() + 1 : display_->cursor().col; }

  void Print(std::string_view text);
  void PrintLine(std::string_view text = {});
  void NewLine();
  // Moves to column col; a column left of the cursor goes to the next line.
  void Tab(int col);

  // Output band: clearing clears only the band, printing past its last row
  // scrolls only the band, setting it puts the cursor at its first row.
  void SetBand(int top, int bottom);
  void ResetBand();
  int band_top() const { return band_top_; }
  int band_bottom() const;
  // Blanks the band in the current colours; cursor to its first row, column 1.
  void Cls();

  std::uint8_t ReadChar(int row, int col) const { return display_->cell(row, col).ch; }

  void ShowCursor(bool visible) {
    display_->cursor().visible = visible;
    display_->Touch();
  }
  void SetCursorShape(int start_line, int end_line);

  // Called after a mode change: the band, the mode's default colours and
  // the cursor start afresh.
  void Reset();

  Display& display() { return *display_; }

 private:
  void PutChar(std::uint8_t ch);
  std::uint8_t Ink() const { return static_cast<std::uint8_t>(fg_ & 255); }
  std::uint8_t Paper() const { return static_cast<std::uint8_t>(bg_ & 255); }
  void MoveTo(int row, int col);

  Display* display_ = nullptr;
  int fg_ = 7;
  int bg_ = 0;
  int band_top_ = 1;
  int band_bottom_ = 0;  // 0: the screen's last row
  bool pending_wrap_ = false;
};

}  // namespace korvanda::machine
