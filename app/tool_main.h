// What the three data tools' mains share: the real streams, standard input,
// today's date and the program's data folder handed to the tool's command.
#pragma once

#include <ctime>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "datatools/commands.h"
#include "host/host.h"

namespace korvanda::app {

inline int RunTool(int argc, char** argv, int (*command)(const std::vector<std::string>&, datatools::ToolIo&)) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  datatools::ToolIo io(std::cout, std::cerr);
  io.read_stdin = [] {
    return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  };
  io.today = datatools::Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  io.data_folder = [](bool prepare, const platform::LockWait& wait) {
    const platform::DataFolderChoice c =
        prepare ? platform::OpenDataFolder(platform::DataFolderPlacesOfProcess(), platform::ShippedFilesFolder(), wait)
                : platform::ChooseDataFolder(platform::DataFolderPlacesOfProcess());
    return datatools::FolderFound{c.dir, c.error};
  };
  io.set_up = [](const std::filesystem::path& dir, bool with_history, const platform::LockWait& wait) {
    return platform::PrepareDataFolder(dir, platform::ShippedFilesFolder(), wait, with_history);
  };
  const int status = command(args, io);
  std::cout.flush();
  return status;
}

}  // namespace korvanda::app
