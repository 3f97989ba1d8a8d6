// Which folder holds the data files the tools work on.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace korvanda::datatools {

// The folder the program would use: the one --dir names, else the current
// directory. Throws platform::Failure when it is not a folder.
std::filesystem::path DataFolder(const std::optional<std::string>& dir);

}  // namespace korvanda::datatools
