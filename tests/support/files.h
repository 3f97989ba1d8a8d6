// Whole files for tests: the one reader every test and fixture uses.
#pragma once

#include <filesystem>
#include <string>

namespace korvanda::testing {

// The bytes of the file; throws std::runtime_error naming it when it cannot
// be read, so a missing fixture fails loudly instead of reading as empty.
std::string ReadFile(const std::filesystem::path& path);

}  // namespace korvanda::testing
