// Which folder holds the data files the tools work on.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/folder_lock.h"

namespace korvanda::datatools {

// The folder the program would use: the one --dir names, else the program's
// own data folder (the current directory when it holds Drova.TXT, else the
// user's). prepare makes the user's folder and fills it with the shipped
// files first, as the program's start does. Throws platform::Failure when
// there is no such folder.
std::filesystem::path DataFolder(const std::optional<std::string>& dir, bool prepare,
                                 const platform::LockWait& wait = {});

}  // namespace korvanda::datatools
