// Every drawing the count table counts, one at a time and in the pre-test
// file's order, with the date, machine and ball set it is counted under: for
// figures that need the drawings themselves (a range of dates, the order of
// the balls), not only their counts.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "data/pretest_scan.h"
#include "data/winning_dates.h"

namespace korvanda::data {

struct ListedDrawing {
  std::string_view date;  // as the file gives it, "MM/DD/YY" for a usual day
  int machine = 1;
  int set = 7;
  int kind = 0;  // 0 the day's winning drawing, 1-5 its pre-tests
  FirstFive numbers;
};

// pretest_text in capitals; winums reads WINUMS.DTA's items for the ball-set
// days' winning drawings. Raises what the count table's load raises.
void ListPretestDrawings(std::string_view pretest_text, const WinningItems& winums,
                         const std::function<void(const ListedDrawing&)>& each);

}  // namespace korvanda::data
