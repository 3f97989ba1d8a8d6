// korvanda-import: results tables (or drawing days, --pretest) read, checked
// and merged into the data folder's Drova.TXT (PreDrova.TXT), all or nothing.
//
// inputs --ReadTable / ReadPretestDays--> checked rows, refusals
//        --MergeWinning / MergePretest--> edits --> diff (--dry-run), or
//        backup then the new file, replaced atomically
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "datatools/dates.h"
#include "datatools/tool_io.h"
#include "machine/files.h"

namespace korvanda::datatools {

struct ImportOptions {
  std::vector<std::string> inputs;  // paths; "-" is standard input
  std::optional<DateOrder> order;   // none: decided from each file's rows
  std::string drawing;              // of several drawings a day, the one whose heading holds this word
  bool replace = false;
  bool sorted = false;
  bool skip_bad = false;
  bool dry_run = false;
  bool pretest = false;
  bool break_links = false;  // a data file of several names is written under its own alone
};

// Reads a file given by its path, through the file layer.
std::string ReadPath(const std::string& path);

// The exit status: 0 the file is current, 1 rows were refused, 2 a file error.
int RunImport(const machine::FileSystem& files, const ImportOptions& options, ToolIo& io);

}  // namespace korvanda::datatools
