// The folder a run keeps its files in. A current directory that holds
// Drova.TXT is used as it is; otherwise the user's data folder
// ($KORVANDA_DATA, else $XDG_DATA_HOME/korvanda, else
// ~/.local/share/korvanda), made on first use and filled with the shipped
// files, never over a file that is there.
#pragma once

#include <filesystem>
#include <string>

#include "machine/folder_lock.h"

namespace korvanda::host {

// What the choice depends on; an empty text stands for an unset variable.
struct DataFolderPlaces {
  std::filesystem::path current;  // the current directory
  std::string korvanda_data;      // $KORVANDA_DATA
  std::string xdg_data_home;      // $XDG_DATA_HOME
  std::string home;               // $HOME
};

// The places of this process: its current directory and environment.
DataFolderPlaces DataFolderPlacesOfProcess();

struct DataFolderChoice {
  std::filesystem::path dir;
  bool current = false;  // the current directory, used as it is
  std::string error;     // set when no folder can be named
};

// The rule alone: which folder, without making or filling it.
DataFolderChoice ChooseDataFolder(const DataFolderPlaces& places);

// Makes dir when it is missing and, while it holds no Drova.TXT, copies in
// each shipped file it lacks (Drova.TXT last, so a copy cut short is
// finished next time), holding the folder's lock while it copies. Without
// the shipped history (with_history false) all but Drova.TXT are copied, for
// a caller that writes Drova.TXT itself. Returns "" or a one-line message
// naming the folder.
std::string PrepareDataFolder(const std::filesystem::path& dir, const std::filesystem::path& shipped,
                              const machine::LockWait& wait = {}, bool with_history = true);

// The shipped files: share/korvanda of the installation the running program
// belongs to, else the source tree's files/ for a program run from its
// build; empty when neither is there.
std::filesystem::path ShippedFilesFolder();

// The whole rule for a program's start: the folder to work in, made ready,
// or an error message naming it.
DataFolderChoice OpenDataFolder(const DataFolderPlaces& places, const std::filesystem::path& shipped,
                                const machine::LockWait& wait = {});

}  // namespace korvanda::host
