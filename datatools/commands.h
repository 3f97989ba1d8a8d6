// The command lines of korvanda-import, korvanda-check and korvanda-export:
// options to settings, --help, --version, and the exit status of a run.
#pragma once

#include <string>
#include <vector>

#include "datatools/tool_io.h"

namespace korvanda::datatools {

// args without the program name.
int ImportCommand(const std::vector<std::string>& args, ToolIo& io);
int CheckCommand(const std::vector<std::string>& args, ToolIo& io);
int ExportCommand(const std::vector<std::string>& args, ToolIo& io);

}  // namespace korvanda::datatools
