// Runs a data tool's command line in a test folder and keeps what it said.
#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "datatools/commands.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"

namespace korvanda::testing {

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

class ToolRig {
 public:
  ToolRig() {
    io_.today = datatools::Date{2024, 1, 1};
    // The shipped files copied in as the host's set-up copies them: each one
    // the folder lacks, Drova.TXT only with the history.
    io_.set_up = [](const std::filesystem::path& to, bool with_history, const machine::LockWait&) {
      for (const auto& e : std::filesystem::directory_iterator(KORVANDA_FILES_DIR)) {
        const std::string name = e.path().filename().string();
        if ((with_history || name != "Drova.TXT") && !std::filesystem::exists(to / name)) {
          std::filesystem::copy_file(e.path(), to / name);
        }
      }
      return std::string();
    };
  }

  const std::filesystem::path& path() const { return dir.path(); }
  std::string Path(const std::string& name) const { return (dir.path() / name).string(); }
  datatools::ToolIo& io() { return io_; }
  void Stdin(std::string text) {
    io_.read_stdin = [text] { return text; };
  }

  // The command's arguments, --dir given first.
  ToolRun Run(int (*command)(const std::vector<std::string>&, datatools::ToolIo&), std::vector<std::string> args) {
    args.insert(args.begin(), {"--dir", dir.path().string()});
    return RunBare(command, args);
  }
  ToolRun RunBare(int (*command)(const std::vector<std::string>&, datatools::ToolIo&),
                  const std::vector<std::string>& args) {
    out_.str("");
    err_.str("");
    ToolRun r;
    r.status = command(args, io_);
    r.out = out_.str();
    r.err = err_.str();
    return r;
  }
  ToolRun Import(const std::vector<std::string>& args) { return Run(datatools::ImportCommand, args); }
  ToolRun Check() { return Run(datatools::CheckCommand, {}); }
  ToolRun Export(const std::vector<std::string>& args) { return Run(datatools::ExportCommand, args); }

  TempDir dir;

 private:
  std::ostringstream out_;
  std::ostringstream err_;
  datatools::ToolIo io_{out_, err_};
};

inline std::filesystem::path ShippedFile(const std::string& name) {
  return std::filesystem::path(KORVANDA_FILES_DIR) / name;
}

// The real 31-year history, where the shared data is at hand.
inline std::filesystem::path HistoryCsv() {
  return std::filesystem::path(KORVANDA_SHARED_DATA) / "draws-5of39-long.csv";
}

// The lines of a text that the program takes for drawings (third character "/").
inline std::vector<std::string> DrawingLines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find("payoff history") != std::string::npos) break;
    if (line.size() > 2 && line[2] == '/') out.push_back(line);
  }
  return out;
}

}  // namespace korvanda::testing
