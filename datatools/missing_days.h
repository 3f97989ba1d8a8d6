// The drawing days a history lacks, learned from the history itself: a day
// with no drawing, between two drawings, on a weekday the game drew on in
// every one of the weeks around it; not a day of the year that has no
// drawing in most years it could have had one (a holiday).
#pragma once

#include <string>
#include <vector>

#include "datatools/dates.h"

namespace korvanda::datatools {

// Missing drawing days with no drawing between them.
struct MissingRun {
  Date first;
  Date last;
  int days = 0;  // drawing days missing, first to last
  Date after;    // the drawing before the run
  Date before;   // the drawing after it
};

// dates: the history's drawing days, in any order, twice or not.
std::vector<MissingRun> MissingDrawingDays(const std::vector<Date>& dates);

// "no drawing on 03/04/15, a drawing day (between 03/03/15 and 03/05/15)".
std::string MissingRunText(const MissingRun& run);

}  // namespace korvanda::datatools
