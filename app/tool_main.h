// What the three data tools' mains share: the real streams, standard input,
// today's date and the program's data folder handed to the tool's command.
#pragma once

#include <unistd.h>

#include <cstring>
#include <ctime>
#include <exception>
#include <iostream>
#include <iterator>
#include <new>
#include <optional>
#include <streambuf>
#include <string>
#include <vector>

#include "datatools/commands.h"
#include "host/host.h"
#include "machine/cp437.h"

namespace korvanda::app {

// A stream's bytes passed on a line at a time through VisibleText, so that
// no byte of a file the tool quotes reaches a terminal raw.
class VisibleLines : public std::streambuf {
 public:
  explicit VisibleLines(std::streambuf* to) : to_(to) {}
  ~VisibleLines() override { sync(); }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    line_ += traits_type::to_char_type(c);
    if (c == '\n') PassOn();
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    for (std::streamsize i = 0; i < n; ++i) overflow(traits_type::to_int_type(s[i]));
    return n;
  }
  int sync() override {
    PassOn();
    return to_->pubsync();
  }

 private:
  void PassOn() {
    const std::string shown = machine::VisibleText(line_);
    to_->sputn(shown.data(), static_cast<std::streamsize>(shown.size()));
    line_.clear();
  }
  std::streambuf* to_;
  std::string line_;
};

// The tool's name for a fatal end, set once at the start.
inline const char*& ToolName() {
  static const char* name = "korvanda";
  return name;
}

// One line and exit status 2 for what nothing caught, on any thread: out of
// memory included, without the C++ run time's abort.
[[noreturn]] inline void EndFatally() {
  const char* why = "a fatal error";
  std::string what;
  if (const std::exception_ptr e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const std::bad_alloc&) {
      why = "out of memory";
    } catch (const std::exception& x) {
      what = x.what();
      why = what.c_str();
    } catch (...) {
    }
  }
  const std::string name = ToolName();
  for (const std::string_view part :
       {std::string_view(name), std::string_view(": "), std::string_view(why), std::string_view("\n")}) {
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, part.data(), part.size());
  }
  ::_exit(datatools::kExitUsage);
}

// What the tool's standard output is: data (the export, kept as it is but
// on a terminal) or messages (always made visible).
enum class ToolOutput { Messages, Data };

inline int RunTool(int argc, char** argv, int (*command)(const std::vector<std::string>&, datatools::ToolIo&),
                   ToolOutput output = ToolOutput::Messages) {
  std::ios::sync_with_stdio(false);
  if (argc > 0) {
    const char* slash = std::strrchr(argv[0], '/');
    ToolName() = slash != nullptr ? slash + 1 : argv[0];
  }
  std::set_terminate(EndFatally);
  // Each stream's own buffer back (flushed through the filter) before the
  // filter goes.
  struct Filtered {
    std::ostream& stream;
    std::streambuf* own;
    VisibleLines visible;
    Filtered(std::ostream& s) : stream(s), own(s.rdbuf()), visible(own) { stream.rdbuf(&visible); }
    ~Filtered() {
      stream.flush();
      stream.rdbuf(own);
    }
  };
  const Filtered err(std::cerr);
  std::optional<Filtered> out;
  if (output == ToolOutput::Messages || ::isatty(STDOUT_FILENO) != 0) out.emplace(std::cout);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  datatools::ToolIo io(std::cout, std::cerr);
  io.read_stdin = [] {
    return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  };
  io.today = datatools::Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  io.data_folder = [](bool prepare, const machine::LockWait& wait) {
    const host::DataFolderChoice c =
        prepare ? host::OpenDataFolder(host::DataFolderPlacesOfProcess(), host::ShippedFilesFolder(), wait)
                : host::ChooseDataFolder(host::DataFolderPlacesOfProcess());
    return datatools::FolderFound{c.dir, c.error};
  };
  io.set_up = [](const std::filesystem::path& dir, bool with_history, const machine::LockWait& wait) {
    return host::PrepareDataFolder(dir, host::ShippedFilesFolder(), wait, with_history);
  };
  int status = datatools::kExitUsage;
  try {
    status = command(args, io);
  } catch (...) {
    std::cout.flush();
    EndFatally();
  }
  std::cout.flush();
  std::cerr.flush();
  return status;
}

}  // namespace korvanda::app
