// Which folder holds the data files the tools work on.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "datatools/tool_io.h"
#include "machine/folder_lock.h"

namespace korvanda::datatools {

// The folder the program would use: the one --dir names, else the program's
// own data folder (the current directory when it holds Drova.TXT, else the
// user's, as io finds it). prepare makes the user's folder and fills it
// with the shipped files first, as the program's start does, waiting for
// its lock as wait says. Throws platform::Failure when there is no such
// folder.
std::filesystem::path DataFolder(const std::optional<std::string>& dir, bool prepare, const ToolIo& io,
                                 const platform::LockWait& wait = {});

}  // namespace korvanda::datatools
