// Where the data tests find the shipped files: $KORVANDA_FILES, else the
// source tree's files/ (KORVANDA_FILES_DIR, set by the test's CMake).
#pragma once

#include <cstdlib>
#include <filesystem>

namespace korvanda::testing {

inline std::filesystem::path ShippedFiles() {
  const char* dir = std::getenv("KORVANDA_FILES");
  return dir ? dir : KORVANDA_FILES_DIR;
}

}  // namespace korvanda::testing
