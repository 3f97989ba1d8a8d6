/*
 * Draws framed windows and flowing text into the character cells of four pages, where page 0 is
 * the display and the others live in hidden buffers. InitW comes first, as it binds the caller's
 * cursor variables and sets the page views. OpenW then clips a rectangle, pushes a record, saves
 * what lies beneath if asked and draws the frame. PrintW works inside the record on top of the
 * stack, and CloseLastW puts the saved cells back and steps down. Both print calls share Flow,
 * which wraps, scrolls and moves the cursor.
 */
#include "textwin/windows.h"

#include <algorithm>
#include <utility>

namespace korvanda::textwin {

using machine::Cell;
using machine::VideoMode;

namespace {

constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kCarriageReturn = 13;

// The order of the nine characters of a style.
enum Part : std::size_t { TopLeft, Top, TopRight, Left, Fill, Right, BottomLeft, Bottom, BottomRight };

int ClampInto(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

}  // namespace

// Rows are indexed by the Border value and columns by Part. WindowServices starts with its own
// copy, so changing the user style leaves this table as it is.
const std::array<BorderChars, kBorderStyles>& DefaultBorders() {
  static const std::array<BorderChars, kBorderStyles> table{{
      {32, 32, 32, 32, 32, 32, 32, 32, 32},
      {218, 196, 191, 179, 32, 179, 192, 196, 217},
      {201, 205, 187, 186, 32, 186, 200, 205, 188},
      {213, 205, 184, 179, 32, 179, 212, 205, 190},
      {42, 42, 42, 42, 32, 42, 42, 42, 42},
  }};
  return table;
}

// Read afresh at each use rather than stored, so a change of display mode shows up in the next
// call.
Windows::Video Windows::ReadVideo() const {
  const machine::Display& d = pc_->display;
  Video v;
  switch (d.mode()) {
    case VideoMode::Text80x25: v.mode = 3; break;
    case VideoMode::Graphics640x200x16: v.mode = 0x0E; break;
    case VideoMode::Graphics640x480x16: v.mode = 0x12; break;
    case VideoMode::Graphics320x200x256: v.mode = 0x13; break;
  }
  v.rows = d.rows();
  v.cols = d.cols();
  if (v.mode > 0x13) {
    v.mode = 3;
    v.cols = 80;
  }
  if (s_->force_mono) {
    v.mode = 7;
    v.cols = 80;
  }
  v.graphics = !(v.mode <= 3 || v.mode == 7);
  return v;
}

int Windows::RowCount(const Video& v) {
  if (v.mode >= 4 && v.mode <= 7) return 25;
  if (v.mode <= 3) {
    // Detection runs once, on first need; GetAdapterType stores its answer in the shared state, so
    // the out parameter can be dropped here.
    if (s_->adapter_type < 0) {
      int ignored = 0;
      GetAdapterType(ignored);
    }
    if (s_->adapter_type == static_cast<int>(Adapter::Ega) || s_->adapter_type == static_cast<int>(Adapter::Vga)) {
      return pc_->display.rows();
    }
    return 25;
  }
  return pc_->display.rows();
}

// Keeps the addresses of the two variables, so both must outlive the use of this state. The window
// stack, the border styles and the saved cells are left as they were.
void Windows::InitW(int& row_var, int& col_var) {
  s_->cursor_row = &row_var;
  s_->cursor_col = &col_var;
  row_var = 1;
  col_var = 1;
  s_->background = 0;
  s_->retrace_wait = false;
  s_->attr = 2;
  s_->force_mono = false;
  s_->current_page = 0;
  s_->default_page = 0;
  const Video v = ReadVideo();
  // The emulated adapter shows page 0 in text mode: it becomes current and default.
  const int rows = RowCount(v);
  for (int p = kPages - 1; p >= 0; --p) SetViewW(p, 1, 1, rows, v.cols);
}

void Windows::GetAdapterType(int& type_var) {
  // A colour display answers as a VGA; one with too few colours as a monochrome adapter.
  const Adapter a =
      pc_->presenter.display_class() == machine::DisplayClass::Colour ? Adapter::Vga : Adapter::Monochrome;
  s_->adapter_type = static_cast<int>(a);
  type_var = s_->adapter_type;
}

// Changes just the stored characters: SetBorderW must still select the user style, and frames
// already drawn keep their look.
void Windows::SetUserBorderW(std::string_view text) {
  BorderChars& user = s_->borders[static_cast<std::size_t>(Border::User)];
  for (std::size_t i = 0; i < user.size() && i < text.size(); ++i) user[i] = static_cast<std::uint8_t>(text[i]);
}

void Windows::SetBorderW(Border style) {
  const int n = static_cast<int>(style);
  // OpenW uses the style as an array index without a check of its own, so a bad value has to stop
  // here.
  if (n < 0 || n >= kBorderStyles) return;
  s_->border = style;
}

void Windows::SetColorW(int fg, int bg) {
  // The low four bits of fg give the colour, bg goes into the bits above, and fg's bit 16 becomes
  // the blink bit 128. For fg 30 and bg 1 that is 14 + 16 + 128 = 158.
  s_->attr = ((fg & 15) + ((bg * 16) & 255) + ((fg & 16) * 8)) & 255;
  s_->background = bg;
}

// Takes pages 1 to 3. The buffer is made on first use, and made again blank when the display's
// cell count has changed, which drops the old contents.
std::vector<Cell>& Windows::Hidden(int page) {
  std::vector<Cell>& cells = s_->hidden_pages[static_cast<std::size_t>(page - 1)];
  const std::size_t size = static_cast<std::size_t>(pc_->display.rows() * pc_->display.cols());
  if (cells.size() != size) cells.assign(size, Cell{});
  return cells;
}

Cell Windows::PageCell(int page, int row, int col) const {
  const machine::Display& d = pc_->display;
  if (page == 0) return d.cell(row, col);
  if (page < 0 || page >= kPages || row < 1 || row > d.rows() || col < 1 || col > d.cols()) return Cell{};
  const std::vector<Cell>& cells = s_->hidden_pages[static_cast<std::size_t>(page - 1)];
  const std::size_t i = static_cast<std::size_t>((row - 1) * d.cols() + (col - 1));
  // A hidden page not yet written has no buffer, and one from a smaller mode may be too short;
  // both read as a default cell, since this const method cannot make the buffer.
  return i < cells.size() ? cells[i] : Cell{};
}

void Windows::Put(int page, int row, int col, Cell c) {
  machine::Display& d = pc_->display;
  if (page == 0) {
    d.set_cell(row, col, c);
    return;
  }
  // Cells off the screen are dropped before the index is formed; otherwise column 81 of an
  // 80-column row would land in the next row.
  if (row < 1 || row > d.rows() || col < 1 || col > d.cols()) return;
  Hidden(page)[static_cast<std::size_t>((row - 1) * d.cols() + (col - 1))] = c;
}

void Windows::ScrollUp(int page, const Rect& r, std::uint8_t attr) {
  if (page == 0) {
    pc_->display.ScrollUp(r.top, r.left, r.bottom, r.right, attr);
    return;
  }
  // Going from the top down reads each row before it is overwritten; the other direction would
  // smear the bottom row over the rectangle.
  for (int row = r.top; row < r.bottom; ++row) {
    for (int col = r.left; col <= r.right; ++col) Put(page, row, col, PageCell(page, row + 1, col));
  }
  for (int col = r.left; col <= r.right; ++col) Put(page, r.bottom, col, Cell{' ', attr});
}

void Windows::MoveCursor(int page, int row, int col) {
  // Hidden pages' cursors are never shown; only page 0's is the display's.
  if (page != 0) return;
  machine::Display& d = pc_->display;
  // Flow can leave the caller's row one below the last line, say 26 on a 25-line screen. The
  // display's cursor is held at 25 while the caller's variable keeps 26.
  d.cursor().row = ClampInto(row, 1, d.rows());
  d.cursor().col = ClampInto(col, 1, d.cols());
  d.Touch();
}

void Windows::SetWindowCursor(int row, int col) {
  if (s_->cursor_row) *s_->cursor_row = row;
  if (s_->cursor_col) *s_->cursor_col = col;
}

// The result holds at least one cell and has its corners in order, even if they were passed
// swapped. With a full 25-row view, rows 20 to 30 become 20 to 25, and a rectangle wholly outside
// collapses onto the nearest edge.
Windows::Rect Windows::Clip(int page, Rect r) const {
  const Video v = ReadVideo();
  const PageView& view = s_->views[static_cast<std::size_t>(page)];
  // The view itself never reaches past the screen.
  const int vb = std::max(1, std::min(view.bottom, pc_->display.rows()));
  const int vr = std::max(1, std::min(view.right, v.cols));
  // The top and left are limited by the bottom and right worked out just before, so the ranges
  // used for clamping cannot be inverted.
  const int vt = std::min(std::max(view.top, 1), vb);
  const int vl = std::min(std::max(view.left, 1), vr);
  r.top = ClampInto(r.top, vt, vb);
  r.bottom = ClampInto(r.bottom, vt, vb);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  r.left = ClampInto(r.left, vl, vr);
  r.right = ClampInto(r.right, vl, vr);
  if (r.left > r.right) std::swap(r.left, r.right);
  return r;
}

void Windows::ClearPageW() {
  const Video v = ReadVideo();
  const int page = s_->current_page;
  // In graphics modes the view and the current page are ignored and the whole display is cleared.
  if (v.graphics) {
    // The whole display memory of the mode goes to 0.
    machine::Display& d = pc_->display;
    for (int row = 1; row <= d.rows(); ++row) {
      for (int col = 1; col <= d.cols(); ++col) d.set_cell(row, col, Cell{' ', 0});
    }
    d.Clear(0, 0);  // pixels and banners too
  } else {
    const PageView& view = s_->views[static_cast<std::size_t>(page)];
    const Rect r = Clip(page, Rect{view.top, view.left, view.bottom, view.right});
    const std::uint8_t attr = static_cast<std::uint8_t>(s_->attr);
    for (int row = r.top; row <= r.bottom; ++row) {
      for (int col = r.left; col <= r.right; ++col) Put(page, row, col, Cell{' ', attr});
    }
  }
  // The cursor goes to 1,1 even if the view starts further in; Flow later pulls it to the edge of
  // the rectangle it prints in.
  SetWindowCursor(1, 1);
  MoveCursor(page, 1, 1);
}

// The cursor stays where it was, so a caller who wants text at a certain spot in the new window
// sets the cursor variables before PrintW.
void Windows::OpenW(int save_area, int top, int left, int bottom, int right) {
  const int page = s_->current_page;
  const Rect r = Clip(page, Rect{top, left, bottom, right});
  const int h = r.bottom - r.top + 1;
  const int w = r.right - r.left + 1;

  // The stack is a ring: slot 0 starts with a default full-screen record, the first window takes
  // slot 1, and opening beyond ten slots overwrites the oldest record.
  s_->index = (s_->index + 1) % kStackSlots;
  WindowRecord& rec = s_->stack[static_cast<std::size_t>(s_->index)];
  // The clipped rectangle and the page are recorded so that CloseLastW restores exactly the cells
  // saved below, even if the view or page has changed since.
  rec = WindowRecord{r.right, r.bottom, r.left, r.top, save_area, s_->attr, s_->border, page, 15, left, top};

  // Saving has to come before the frame is drawn. Reusing a handle replaces the cells it held, so
  // windows open together need different handles.
  if (save_area != 0) {
    std::vector<Cell>& saved = s_->save_areas[save_area];
    saved.clear();
    saved.reserve(static_cast<std::size_t>(h * w));
    for (int row = r.top; row <= r.bottom; ++row) {
      for (int col = r.left; col <= r.right; ++col) saved.push_back(PageCell(page, row, col));
    }
  }

  const BorderChars& ch = s_->borders[static_cast<std::size_t>(s_->border)];
  const std::uint8_t attr = static_cast<std::uint8_t>(s_->attr);
  auto draw_row = [&](int row, std::uint8_t first, std::uint8_t middle, std::uint8_t last) {
    Put(page, row, r.left, Cell{first, attr});
    // A window one column wide shows just its left-hand characters, and one a single row high just
    // its top row.
    if (w == 1) return;
    for (int col = r.left + 1; col < r.right; ++col) Put(page, row, col, Cell{middle, attr});
    Put(page, row, r.right, Cell{last, attr});
  };
  draw_row(r.top, ch[TopLeft], ch[Top], ch[TopRight]);
  if (h == 1) return;
  for (int row = r.top + 1; row < r.bottom; ++row) draw_row(row, ch[Left], ch[Fill], ch[Right]);
  draw_row(r.bottom, ch[BottomLeft], ch[Bottom], ch[BottomRight]);
}

// The text flow that PrintW and PrintAtW share: pieces as wide as the
// rectangle, the rectangle's inside scrolled up before a piece that has no
// row left, and a final line feed or carriage return ending the line.
void Windows::Flow(std::string_view text, Rect r, int row, int col, std::uint8_t attr, int page) {
  const int w = r.right - r.left + 1;

  row = std::max(row, r.top);
  col = std::max(col, r.left);
  // A cursor beyond the right edge, as a line that filled its row leaves it, wraps here when the
  // next text arrives.
  if (col > r.right) {
    col = r.left;
    ++row;
  }
  // Counts the rows from the cursor to the bottom, including its own. Zero means the cursor was
  // below the rectangle, so the rectangle must scroll before anything is written.
  int lines_left = 0;
  if (row > r.bottom) {
    row = r.bottom;
  } else {
    lines_left = r.bottom - row + 1;
  }

  std::uint8_t terminator = 0;
  if (!text.empty()) {
    const auto last = static_cast<std::uint8_t>(text.back());
    // Just the final character can end the line. Control codes before it are written as ordinary
    // cells, including the carriage return of a CR LF pair.
    if (last == kLineFeed || last == kCarriageReturn) {
      terminator = last;
      text.remove_suffix(1);
    }
  }

  std::size_t pos = 0;
  // The first piece gets what is left of the cursor's row. With a width of 10, a cursor three
  // columns in and 12 characters, the pieces are 7 and 5 long, leaving 5 blanks after the last.
  int k = static_cast<int>(std::min<std::size_t>(text.size(), static_cast<std::size_t>(w - (col - r.left))));
  int blanks_after = w - (col - r.left) - k;
  bool wrote = false;
  while (k > 0) {
    if (lines_left == 0) ScrollUp(page, r, attr);
    for (int i = 0; i < k; ++i) {
      Put(page, row, col + i, Cell{static_cast<std::uint8_t>(text[pos + static_cast<std::size_t>(i)]), attr});
    }
    wrote = true;
    col += k;
    pos += static_cast<std::size_t>(k);
    // Leaving before the row advances means that text ending at the right edge causes no scroll
    // until more text follows.
    if (pos >= text.size()) break;
    col = r.left;
    // On the last row the count drops to 0 and the row stays put, so the next piece scrolls. In a
    // two-row rectangle, pieces one and two fill the rows and piece three scrolls first.
    if (lines_left > 0) {
      --lines_left;
      if (lines_left > 0) ++row;
    }
    k = static_cast<int>(std::min<std::size_t>(text.size() - pos, static_cast<std::size_t>(w)));
    blanks_after = w - k;
  }

  if (terminator != 0) {
    // A bare line end below the last row scrolls like any other line, so the
    // bottom line is never blanked in place.
    if (!wrote && lines_left == 0) ScrollUp(page, r, attr);
    // Overwrites the rest of the row, so that a shorter line leaves nothing of an older one behind
    // it.
    for (int i = 0; i < blanks_after; ++i) Put(page, row, col + i, Cell{' ', attr});
    col = r.left;
    if (lines_left > 1) {
      // On the bottom row a line feed parks the cursor one row below and puts off the scroll until
      // the next print, keeping the last line at the bottom. A carriage return scrolls at once and
      // leaves an empty bottom row.
      ++row;
    } else if (terminator == kLineFeed) {
      ++row;
    } else {
      ScrollUp(page, r, attr);
      row = r.bottom;
    }
  }

  SetWindowCursor(row, col);
  MoveCursor(page, row, col);
}

void Windows::PrintW(std::string_view text) {
  const WindowRecord& win = current();
  Rect r{win.top, win.left, win.bottom, win.right};
  // The window's recorded border decides whether a one-cell frame is kept clear, but the text
  // takes the colour now set, not the one the window was opened with.
  if (win.border != Border::Blank) r = Rect{r.top + 1, r.left + 1, r.bottom - 1, r.right - 1};
  const int page = std::clamp(win.page, 0, kPages - 1);
  s_->current_page = page;
  Flow(text, Clip(page, r), cursor_row(), cursor_col(), static_cast<std::uint8_t>(s_->attr), page);
  // Printing on a window's own page is temporary: later calls go to the default page again.
  s_->current_page = s_->default_page;
}

// Flows within the page's view rather than the last window, and moves the caller's cursor
// variables too, so a following PrintW carries on from where this text ended.
void Windows::PrintAtW(std::string_view text, int attr, int row, int col) {
  const int page = s_->current_page;
  const PageView& view = s_->views[static_cast<std::size_t>(page)];
  Flow(text, Clip(page, Rect{view.top, view.left, view.bottom, view.right}), row, col,
       static_cast<std::uint8_t>(attr & 255), page);
  s_->current_page = s_->default_page;
}

// Windows must be closed in the reverse order of opening. One opened with save area 0 stays on the
// screen, and only the stack steps back.
void Windows::CloseLastW() {
  const WindowRecord& rec = current();
  if (rec.save_area != 0) {
    auto it = s_->save_areas.find(rec.save_area);
    if (it != s_->save_areas.end()) {
      std::size_t i = 0;
      for (int row = rec.top; row <= rec.bottom; ++row) {
        // Walks the cells in the same row-by-row order as OpenW saved them; the size check ends
        // the copy if the handle now holds fewer cells.
        for (int col = rec.left; col <= rec.right && i < it->second.size(); ++col)
          Put(rec.page, row, col, it->second[i++]);
      }
      s_->save_areas.erase(it);
    }
  }
  // Adding nine instead of subtracting one keeps the value from going negative: slot 0 steps back
  // to slot 9.
  s_->index = (s_->index + kStackSlots - 1) % kStackSlots;
}

void Windows::SetViewW(int page, int top, int left, int bottom, int right) {
  if (page < 0 || page >= kPages) return;
  // Stored as given; Clip fits it to the screen at each use, so the view follows later mode
  // changes.
  s_->views[static_cast<std::size_t>(page)] = PageView{top, left, bottom, right};
}

void Windows::SetViewPage(int page) {
  if (page < 0 || page >= kPages) return;
  s_->current_page = page;
  // The default must change too, or the next print call would switch back to the earlier page.
  s_->default_page = page;
}

}  // namespace korvanda::textwin
