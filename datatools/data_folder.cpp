#include "datatools/data_folder.h"

#include <system_error>

#include "platform/failure.h"

namespace korvanda::datatools {

std::filesystem::path DataFolder(const std::optional<std::string>& dir) {
  if (!dir) return std::filesystem::current_path();
  std::error_code ec;
  if (!std::filesystem::is_directory(*dir, ec)) {
    throw platform::Failure(platform::ErrorClass::BadFileName,
                            *dir + (std::filesystem::exists(*dir, ec) ? ": not a folder" : ": no such folder"));
  }
  return *dir;
}

}  // namespace korvanda::datatools
