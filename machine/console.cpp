/*
 * Writes text bytes into the display at its cursor, in colours kept here between calls. Print
 * sends line ends to NewLine and other bytes to PutChar, which stores each through
 * Display::set_cell, so graphics modes get the glyph as well. The cursor's position lives in the
 * display, but a wrap still owed after the last column is held here, so code that moves the cursor
 * must also settle that flag.
 */
#include "machine/console.h"

#include <algorithm>

namespace korvanda::machine {

void Console::SetColors(int fg, int bg) {
  // Graphics modes keep whole colour indexes (the 256-colour mode uses them
  // all); the cells' shadow attribute keeps their low four bits.
  fg_ = display_->graphics() ? (fg & 255) : (fg & 31);
  bg_ = display_->graphics() ? (bg & 255) : (bg & 15);
}

std::uint8_t Console::attr() const {
  // Graphics modes have no blink bit, so the background gets four bits: 14 on 9 gives 0x9E, where
  // MakeAttr would give 0x1E.
  if (display_->graphics()) return static_cast<std::uint8_t>((fg_ & 15) | ((bg_ & 15) << 4));
  return MakeAttr(fg_, bg_);
}

int Console::band_bottom() const {
  const int last = display_->rows();
  return band_bottom_ == 0 ? last : std::min(band_bottom_, last);
}

void Console::MoveTo(int row, int col) {
  CursorState& c = display_->cursor();
  c.row = std::clamp(row, 1, display_->rows());
  c.col = std::clamp(col, 1, display_->cols());
  display_->Touch();
}

void Console::Locate(int row, int col) {
  pending_wrap_ = col > display_->cols();
  MoveTo(row, col);
}

void Console::NewLine() {
  // The new line settles an owed wrap: 80 characters and a line end in an 80-column mode move down
  // one row, not two.
  pending_wrap_ = false;
  const int r = row();
  const int bottom = band_bottom();
  if (r == bottom) {
    display_->ScrollUp(band_top_, 1, bottom, display_->cols(), attr(), bg_);
    MoveTo(bottom, 1);
  } else {
    // Outside the band the cursor only moves down; nothing scrolls.
    MoveTo(std::min(r + 1, display_->rows()), 1);
  }
}

void Console::PutChar(std::uint8_t ch) {
  // The wrap waits for the next character, so filling the band's last row to its edge does not
  // scroll it yet.
  if (pending_wrap_) NewLine();
  CursorState& c = display_->cursor();
  display_->set_cell(c.row, c.col, Cell{ch, attr()}, Ink(), Paper());
  if (c.col >= display_->cols()) {
    pending_wrap_ = true;
  } else {
    ++c.col;
  }
}

void Console::Print(std::string_view text) {
  for (char ch : text) {
    const auto u = static_cast<std::uint8_t>(ch);
    switch (u) {
      case 13: NewLine(); break;
      case 10: NewLine(); break;
      default: PutChar(u); break;
    }
  }
}

void Console::PrintLine(std::string_view text) {
  Print(text);
  NewLine();
}

void Console::Tab(int col) {
  col = std::clamp(col, 1, display_->cols());
  // With a wrap pending, col() is one past the last column, so even a Tab to the last column goes
  // to the next line.
  if (col < this->col()) NewLine();
  pending_wrap_ = false;
  MoveTo(row(), col);
}

void Console::SetBand(int top, int bottom) {
  band_top_ = std::clamp(top, 1, display_->rows());
  // The top must be set first, as it is the lower limit here: a bottom above the top gives a band
  // of one row.
  band_bottom_ = std::clamp(bottom, band_top_, display_->rows());
  Locate(band_top_, 1);
}

void Console::ResetBand() {
  band_top_ = 1;
  band_bottom_ = 0;
}

void Console::Cls() {
  const std::uint8_t a = attr();
  const int cols = display_->cols();
  for (int r = band_top_; r <= band_bottom(); ++r) {
    for (int c = 1; c <= cols; ++c) display_->set_cell(r, c, Cell{' ', a}, Ink(), Paper());
  }
  Locate(band_top_, 1);
}

void Console::SetCursorShape(int start_line, int end_line) {
  display_->cursor().start_line = start_line;
  display_->cursor().end_line = end_line;
  display_->Touch();
}

void Console::Reset() {
  ResetBand();
  pending_wrap_ = false;
  // A mode's own default colours: white on black in text, bright white on
  // black in graphics.
  fg_ = display_->graphics() ? 15 : 7;
  bg_ = 0;
}

}  // namespace korvanda::machine
