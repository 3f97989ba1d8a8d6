// Text window services: framed, colour-filled windows drawn straight into the
// text cells, printing inside the last opened window (wrapping at its right
// edge and scrolling its inside), printing at a fixed place in a given
// attribute, clearing the page, and a ten-slot circular stack of opened
// windows. Every rectangle is clipped to the page's view; nothing reports an
// error.
//
// The state lives in one WindowServices, owned by the program; Windows binds
// it to the emulated PC for a series of calls.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "machine/pc.h"

namespace korvanda::textwin {

// Frame styles: nine characters each, top-left, top, top-right, left, fill,
// right, bottom-left, bottom, bottom-right.
enum class Border : int {
  Blank = 0,
  Single = 1,
  Double = 2,
  DoubleTop = 3,  // double horizontal lines, single vertical ones
  User = 4,       // set by SetUserBorderW
};

using BorderChars = std::array<std::uint8_t, 9>;
constexpr int kBorderStyles = 5;
const std::array<BorderChars, kBorderStyles>& DefaultBorders();

// What GetAdapterType reports.
enum class Adapter : int { Monochrome = 0, Cga = 1, Ega = 2, Vga = 3 };

constexpr int kPages = 4;
constexpr int kStackSlots = 10;

struct WindowRecord {
  int right = 80;  // the rectangle after clipping
  int bottom = 25;
  int left = 1;
  int top = 1;
  int save_area = 0;  // 0: nothing saved
  int attr = 2;
  Border border = Border::Double;
  int page = 0;
  int plane_mask = 15;  // graphics modes only
  int start_col = 1;    // as passed to OpenW, before clipping
  int start_row = 1;
  bool operator==(const WindowRecord&) const = default;
};

struct PageView {
  int top = 1;
  int left = 1;
  int bottom = 25;
  int right = 80;
  bool operator==(const PageView&) const = default;
};

struct WindowServices {
  int attr = 2;        // green on black
  int background = 0;  // only used for fills in graphics modes
  Border border = Border::Double;
  std::array<BorderChars, kBorderStyles> borders = DefaultBorders();
  int current_page = 0;
  int default_page = 0;
  std::array<PageView, kPages> views{};
  std::array<WindowRecord, kStackSlots> stack{};
  int index = 0;  // the last opened window
  // The window cursor: the caller's two variables, bound by InitW.
  int* cursor_row = nullptr;
  int* cursor_col = nullptr;
  int adapter_type = -1;      // not yet detected
  bool retrace_wait = false;  // kept for completeness: the emulated display never snows
  bool force_mono = false;
  // Pages 1 to 3 are never shown: their cells are kept here.
  std::array<std::vector<machine::Cell>, kPages - 1> hidden_pages{};
  // What a window opened with a save-area handle covered, by handle.
  std::map<int, std::vector<machine::Cell>> save_areas;
};

class Windows {
 public:
  Windows(machine::Pc& pc, WindowServices& state) : pc_(&pc), s_(&state) {}

  void InitW(int& row_var, int& col_var);
  void GetAdapterType(int& type_var);
  // The first nine characters become the user style; a shorter text sets
  // only as many as it has.
  void SetUserBorderW(std::string_view text);
  // A style outside 0-4 is ignored.
  void SetBorderW(Border style);
  // fg 0-31 (16-31 blinking), bg 0-7.
  void SetColorW(int fg, int bg);
  void ClearPageW();
  void OpenW(int save_area, int top, int left, int bottom, int right);
  void PrintW(std::string_view text);
  // attr is a raw attribute byte.
  void PrintAtW(std::string_view text, int attr, int row, int col);
  void CloseLastW();
  void SetViewW(int page, int top, int left, int bottom, int right);
  void SetViewPage(int page);

  WindowServices& state() { return *s_; }
  const WindowRecord& current() const { return s_->stack[static_cast<std::size_t>(s_->index)]; }
  int cursor_row() const { return s_->cursor_row ? *s_->cursor_row : 1; }
  int cursor_col() const { return s_->cursor_col ? *s_->cursor_col : 1; }
  // A cell of a page (page 0 is the screen).
  machine::Cell PageCell(int page, int row, int col) const;

 private:
  struct Rect {
    int top = 1, left = 1, bottom = 25, right = 80;
  };
  struct Video {
    int mode = 3;  // the PC's mode number
    int rows = 25;
    int cols = 80;
    bool graphics = false;
  };

  Video ReadVideo() const;
  int RowCount(const Video& v);
  Rect Clip(int page, Rect r) const;
  void Put(int page, int row, int col, machine::Cell c);
  void ScrollUp(int page, const Rect& r, std::uint8_t attr);
  void MoveCursor(int page, int row, int col);
  void SetWindowCursor(int row, int col);
  std::vector<machine::Cell>& Hidden(int page);
  void Flow(std::string_view text, Rect r, int row, int col, std::uint8_t attr, int page);

  machine::Pc* pc_ = nullptr;
  WindowServices* s_ = nullptr;
};

}  // namespace korvanda::textwin
