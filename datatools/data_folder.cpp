#include "datatools/data_folder.h"

#include <system_error>

#include "machine/failure.h"

namespace korvanda::datatools {

std::filesystem::path DataFolder(const std::optional<std::string>& dir, bool prepare, const ToolIo& io,
                                 const platform::LockWait& wait) {
  if (dir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(*dir, ec)) {
      throw platform::Failure(platform::ErrorClass::BadFileName,
                              *dir + (std::filesystem::exists(*dir, ec) ? ": not a folder" : ": no such folder"));
    }
    return *dir;
  }
  const FolderFound found =
      io.data_folder ? io.data_folder(prepare, wait) : FolderFound{{}, "no data folder: give --dir"};
  if (!found.error.empty()) throw platform::Failure(platform::ErrorClass::BadFileName, found.error);
  return found.dir;
}

}  // namespace korvanda::datatools
