#include "datatools/data_folder.h"

#include <system_error>

#include "platform/data_folder.h"
#include "platform/failure.h"

namespace korvanda::datatools {

std::filesystem::path DataFolder(const std::optional<std::string>& dir, bool prepare, const platform::LockWait& wait) {
  if (dir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(*dir, ec)) {
      throw platform::Failure(platform::ErrorClass::BadFileName,
                              *dir + (std::filesystem::exists(*dir, ec) ? ": not a folder" : ": no such folder"));
    }
    // As the kernel resolves it, links before a ".." among it.
    return std::filesystem::canonical(*dir, ec);
  }
  const platform::DataFolderChoice choice =
      prepare ? platform::OpenDataFolder(platform::DataFolderPlacesOfProcess(), platform::ShippedFilesFolder(), wait)
              : platform::ChooseDataFolder(platform::DataFolderPlacesOfProcess());
  if (!choice.error.empty()) throw platform::Failure(platform::ErrorClass::BadFileName, choice.error);
  return choice.dir;
}

}  // namespace korvanda::datatools
