// korvanda-export: the drawings as the program reads them, or the 39 counts
// of a menu subset code as the charts compute them, as CSV or JSON.
#pragma once

#include <string>

#include "datatools/tool_io.h"
#include "machine/files.h"

namespace korvanda::datatools {

enum class ExportFormat { Csv, Json };

struct ExportOptions {
  ExportFormat format = ExportFormat::Csv;
  bool tally = false;  // else the drawings
  int code = 0;        // 1-124, for the tally
};

int RunExport(const machine::FileSystem& files, const ExportOptions& options, ToolIo& io);

}  // namespace korvanda::datatools
