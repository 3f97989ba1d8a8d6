// New drawings merged into Drova.TXT: among the drawing lines by date,
// newest first, in the file's own line form and line ends; every other line
// stays as it was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "datatools/line_edits.h"
#include "datatools/table_reader.h"

namespace korvanda::datatools {

// A drawing and where it came from, for messages.
struct Incoming {
  std::string file;
  SourceDrawing drawing;
};

struct MergeOptions {
  bool replace = false;  // a day already there with other numbers takes the new ones
  bool sorted = false;   // numbers ascending instead of in the source's order
};

struct MergeCounts {
  int added = 0;
  int already = 0;
  int replaced = 0;
};

struct Conflict {
  std::string file;
  int line = 0;
  std::string reason;
  std::string group = {};  // how refusals of its kind are counted; empty: by its reason
};

struct MergeResult {
  EditList edits;
  MergeCounts counts;
  std::vector<Conflict> conflicts;
};

// "06/15/23  7-21-29-36-39".
std::string WinningLine(const Date& date, std::vector<int> numbers, bool sorted);

// old_bytes: Drova.TXT as it is (empty with exists false for a new file).
MergeResult MergeWinning(std::string_view old_bytes, bool exists, const std::vector<Incoming>& incoming,
                         const MergeOptions& options);

// The numbers as "7-21-29-36-39".
std::string Dashed(const std::vector<int>& numbers);
bool SameNumbers(std::vector<int> a, std::vector<int> b);

}  // namespace korvanda::datatools
