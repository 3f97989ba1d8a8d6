// What the three tools need of the outside world, given by their mains (or a
// test): the output streams, standard input, today's date, the program's
// data folder and the writer.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "datatools/dates.h"
#include "machine/folder_lock.h"

namespace korvanda::datatools {

// A data folder found: its path, or why there is none.
struct FolderFound {
  std::filesystem::path dir;
  std::string error;
};

struct ToolIo {
  ToolIo(std::ostream& out_stream, std::ostream& err_stream) : out(out_stream), err(err_stream) {}

  std::ostream& out;
  std::ostream& err;
  std::function<std::string()> read_stdin = [] { return std::string(); };
  std::optional<Date> today;
  // The program's own data folder, for a run that names none; prepare makes
  // it and fills it with the shipped files first, as the program's start
  // does, waiting for its lock as wait says. Empty: there is none.
  std::function<FolderFound(bool prepare, const platform::LockWait& wait)> data_folder;
  // Replaces a data file whole; empty: the file layer's atomic write.
  std::function<void(std::string_view name, std::string_view bytes)> write;
  // Runs between reading the data file and writing it (tests use it to
  // change the file meanwhile).
  std::function<void()> before_write;
  // How a writer waits for the data folder's lock; the line saying it
  // waits goes to err.
  platform::LockWait lock_wait;
};

// Exit statuses shared by the tools.
inline constexpr int kExitClean = 0;
inline constexpr int kExitFound = 1;  // rows refused, or faults found
inline constexpr int kExitUsage = 2;  // a usage or file error

}  // namespace korvanda::datatools
