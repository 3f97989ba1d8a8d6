// korvanda-check: every line of Drova.TXT and PreDrova.TXT that the program
// will skip or read otherwise than it looks, as FILE:LINE: message.
//
// Both files are walked item by item with the program's own item reader and
// decided by the program's own rules; the winning lines are those of the
// program's conversion, and the count table the walk builds is compared
// with the program's, so the check cannot drift from what the program does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "datatools/tool_io.h"
#include "machine/files.h"

namespace korvanda::datatools {

struct Finding {
  std::string file;
  int line = 0;  // 0: the file as a whole
  std::string message;
};

struct CheckResult {
  std::vector<Finding> findings;
  int drawings = 0;      // winning drawings the program reads
  int days = 0;          // pre-test days (date items) it reads
  int missing_days = 0;  // drawing days Drova.TXT lacks
};

// The two files' texts as they are on disk (Ctrl-Z and all).
CheckResult CheckTexts(std::string_view drova, std::string_view predrova);

// 0 clean, 1 something found, 2 a file could not be read.
int RunCheck(const machine::FileSystem& files, ToolIo& io);

}  // namespace korvanda::datatools
