#include "datatools/data_folder.h"

#include <system_error>

#include "platform/data_folder.h"
#include "platform/failure.h"

namespace korvanda::datatools {

namespace {

bool HoldsDrova(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::filesystem::exists(dir / "Drova.TXT", ec);
}

}  // namespace

ToolFolder DataFolder(const std::optional<std::string>& dir, Prepare prepare, const platform::LockWait& wait) {
  if (dir) {
    std::error_code ec;
    // A folder named is never made: a mistyped name stays an error.
    if (!std::filesystem::is_directory(*dir, ec)) {
      throw platform::Failure(platform::ErrorClass::BadFileName,
                              *dir + (std::filesystem::exists(*dir, ec) ? ": not a folder" : ": no such folder"));
    }
    if (prepare == Prepare::None || HoldsDrova(*dir)) return {*dir, false};
    const std::string error =
        platform::PrepareDataFolder(*dir, platform::ShippedFilesFolder(), wait, prepare == Prepare::All);
    if (!error.empty()) throw platform::Failure(platform::ErrorClass::BadFileName, error);
    return {*dir, true};
  }
  const platform::DataFolderPlaces places = platform::DataFolderPlacesOfProcess();
  if (prepare != Prepare::None) {
    const platform::DataFolderChoice chosen = platform::ChooseDataFolder(places);
    const bool filled = chosen.error.empty() && !HoldsDrova(chosen.dir);
    const platform::DataFolderChoice choice = platform::OpenDataFolder(places, platform::ShippedFilesFolder(), wait);
    if (!choice.error.empty()) throw platform::Failure(platform::ErrorClass::BadFileName, choice.error);
    return {choice.dir, filled};
  }
  const platform::DataFolderChoice choice = platform::ChooseDataFolder(places);
  if (!choice.error.empty()) throw platform::Failure(platform::ErrorClass::BadFileName, choice.error);
  return {choice.dir, false};
}

}  // namespace korvanda::datatools
