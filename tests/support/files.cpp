/*
 * Reads a whole file as raw bytes through its stream buffer, and throws if it cannot be opened.
 */
#include "tests/support/files.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace korvanda::testing {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace korvanda::testing
