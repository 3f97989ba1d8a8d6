// The winning-number grid: a ruled chart in the 640 x 200 16-colour mode with
// one row per winning drawing, newest first, and a solid block under each of
// its numbers, paged 20 drawings at a time with the Down and Up arrows.
//
// Also the pieces both graphic reports share: reading an entry's numbers, the
// number ruler, the mode check.
#pragma once

#include <cstddef>
#include <string_view>

#include "data/drawings.h"
#include "data/text_pieces.h"
#include "graphics/graphics.h"
#include "machine/pc.h"
#include "reports/report_common.h"
#include "ui/colours.h"
#include "ui/screen.h"

namespace korvanda::reports {

inline constexpr int kLowestNumber = 1;
inline constexpr int kHighestNumber = 39;
// Number n has text column n + 19: 1 to 39 fill columns 20 to 58.
inline constexpr int kNumberColumnOffset = 19;
inline constexpr int kFullBlock = 219;
using ui::colour::kBlue;
using ui::colour::kLightCyan;
using ui::colour::NumberColour;

// Calls f(n) for each number 1 to 39 of a winning-list entry, in order, read
// from its ninth character: blanks separate; any other character starts a
// piece, and the next one joins it when it is a digit. A piece that is not
// all digits, or whose value lies outside 1 to 39, gives nothing.
template <class F>
void ForEachNumber(std::string_view entry, F&& f) {
  if (entry.size() <= 8) return;
  data::ForEachNumberPiece(entry.substr(8), data::SeparatedBy{" "}, [&f](std::string_view piece) {
    if (!data::IsDigit(piece[0])) return true;  // a second character joins only as a digit
    const int n = piece.size() == 2 ? (piece[0] - '0') * 10 + (piece[1] - '0') : piece[0] - '0';
    if (n >= kLowestNumber && n <= kHighestNumber) f(n);
    return true;
  });
}

// The tens digits of 1 to 39 on tens_row and the units digits on the row
// below, in columns 20 to 58, each red for an odd and blue for an even number
// on light cyan.
void PrintNumberRuler(machine::Console& console, int tens_row);

// Both reports need the 640 x 200 16-colour mode, which only EGA and VGA
// adapters have; any other is refused with a failure for the error handler,
// before anything is drawn.
void RequireGraphics640x200(const graphics::Graphics& gfx);

// One page of the grid, for the report and for measuring.
enum class PageEnd {
  Full,       // 20 drawings shown: the page prompt follows
  EndOfList,  // the list ran out: position is back at the newest drawing
};

inline constexpr int kDrawingsPerPage = 20;
inline constexpr int kFirstGridRow = 4;
inline constexpr int kLastGridRow = 24;

// The rules of the grid, in blue one-pixel lines.
void DrawGridRules(graphics::Graphics& gfx);
// Draws the drawings from position on, each after the rules are drawn again,
// until the page holds 20 or the list ends. The console's band is rows 4 to
// 24 with the cursor on the page's first free row.
PageEnd DrawGridPage(graphics::Graphics& gfx, const data::WinningData& winning, int& position);

// Where the last page begins: the one Down reaches before the end-of-list
// wait (0 for an empty list).
int LastPageStart(const data::WinningData& winning);

// Main-menu choice 1. Runs until Esc at a page prompt or at the end-of-list
// wait; leaves the display in the graphics mode and the list released.
void WinningGrid(ui::Screen& screen, graphics::Graphics& gfx, data::DrawingStore& store);

}  // namespace korvanda::reports
