// Which folder holds the data files the tools work on.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "datatools/tool_io.h"
#include "machine/folder_lock.h"

namespace korvanda::datatools {

struct ToolFolder {
  std::filesystem::path dir;
  bool filled = false;  // it held no Drova.TXT: the shipped files were copied in
};

enum class Prepare {
  None,         // the folder as it is (a dry run)
  All,          // a folder without Drova.TXT gets the shipped files
  BesideDrova,  // a folder --dir names without Drova.TXT gets all but it: the import writes it
};

// The folder the program would use: the one --dir names, else the program's
// own data folder (the current directory when it holds Drova.TXT, else the
// user's, as io finds it). Unless prepare is None, a folder without
// Drova.TXT is set up as the program's start does, --dir's too (which must
// exist): the shipped files it lacks copied in, so the program starts there
// afterwards; a new folder --dir names for an import gets no shipped
// history, the user's own data folder does, as the program's first start
// would. Throws machine::Failure when there is no such folder or it cannot
// be set up.
ToolFolder DataFolder(const std::optional<std::string>& dir, Prepare prepare, const ToolIo& io,
                      const machine::LockWait& wait = {});

}  // namespace korvanda::datatools
