#include "datatools/data_folder.h"

#include <system_error>

#include "machine/failure.h"
#include "machine/files.h"

namespace korvanda::datatools {

namespace {

// Found as the program finds it, under any case; two names that could both
// be it count too (the tool then refuses them by name).
bool HoldsDrova(const std::filesystem::path& dir) {
  try {
    return machine::FileSystem(dir).Exists("Drova.TXT");
  } catch (const machine::Failure&) {
    return true;
  }
}

[[noreturn]] void NoFolder(const std::string& why) { throw machine::Failure(machine::ErrorClass::BadFileName, why); }

}  // namespace

ToolFolder DataFolder(const std::optional<std::string>& dir, Prepare prepare, const ToolIo& io,
                      const machine::LockWait& wait) {
  if (dir) {
    std::error_code ec;
    // A folder named is never made: a mistyped name stays an error.
    if (!std::filesystem::is_directory(*dir, ec)) {
      NoFolder(*dir + (std::filesystem::exists(*dir, ec) ? ": not a folder" : ": no such folder"));
    }
    // As the kernel resolves it, links before a ".." among it.
    std::filesystem::path real = std::filesystem::canonical(*dir, ec);
    if (ec) real = *dir;
    if (prepare == Prepare::None || !io.set_up || HoldsDrova(real)) return {real, false};
    const std::string error = io.set_up(real, prepare == Prepare::All, wait);
    if (!error.empty()) NoFolder(error);
    return {real, true};
  }
  if (!io.data_folder) NoFolder("no data folder: give --dir");
  bool filled = false;
  if (prepare != Prepare::None) {
    const FolderFound before = io.data_folder(false, wait);
    filled = before.error.empty() && !HoldsDrova(before.dir);
  }
  const FolderFound found = io.data_folder(prepare != Prepare::None, wait);
  if (!found.error.empty()) NoFolder(found.error);
  return {found.dir, filled && HoldsDrova(found.dir)};
}

}  // namespace korvanda::datatools
