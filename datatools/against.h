// korvanda-check --against FILE: the history beside a results table read as
// the import reads it, day by day.
//
// Drova.TXT, the table --each read into days--> days only in the table,
// days only in Drova.TXT within the table's dates, days whose numbers differ
// as sets (a difference in order only is counted apart) --> FILE:LINE:
// lines, then a summary.
#pragma once

#include <optional>
#include <string>

#include "datatools/dates.h"
#include "datatools/tool_io.h"
#include "machine/files.h"

namespace korvanda::datatools {

struct AgainstOptions {
  std::string table;  // a path; "-" is standard input
  std::optional<DateOrder> order;
  std::string drawing;
};

// 0 they agree, 1 they differ or rows were refused, 2 a file error.
int RunAgainst(const machine::FileSystem& files, const AgainstOptions& options, ToolIo& io);

}  // namespace korvanda::datatools
