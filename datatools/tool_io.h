// What the three tools need of the outside world, given by their mains (or a
// test): the output streams, standard input, today's date and the writer.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "datatools/dates.h"
#include "platform/folder_lock.h"

namespace korvanda::datatools {

struct ToolIo {
  ToolIo(std::ostream& out_stream, std::ostream& err_stream) : out(out_stream), err(err_stream) {}

  std::ostream& out;
  std::ostream& err;
  std::function<std::string()> read_stdin = [] { return std::string(); };
  std::optional<Date> today;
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
