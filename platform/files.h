// Files of the emulated DOS: every file lies in one folder (the current
// directory), names are found as DOS would, derived files are replaced
// atomically, and every failure becomes an error class.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace korvanda::platform {

class FileSystem {
 public:
  explicit FileSystem(std::filesystem::path dir) : dir_(std::move(dir)) {}

  const std::filesystem::path& dir() const { return dir_; }

  // The file's path: the exact name first, otherwise the one file whose name
  // matches ignoring case. Throws Failure(52) for a name that is not a plain
  // file name in this folder.
  std::optional<std::filesystem::path> Find(std::string_view name) const;
  bool Exists(std::string_view name) const { return Find(name).has_value(); }

  // The whole file. Missing: 53; unreadable: the matching class.
  std::string ReadAll(std::string_view name) const;

  // Replaces the file with bytes: a temporary file in the same folder, then a
  // rename, so a crash never leaves a half-written file.
  void WriteAtomic(std::string_view name, std::string_view bytes) const;

 private:
  std::filesystem::path dir_;
};

// Maps an errno value of a failed file operation to the error class.
[[noreturn]] void ThrowFileError(int errno_value, const std::string& what);

}  // namespace korvanda::platform
