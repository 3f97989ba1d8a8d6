/*
 * Compares a text with its kept file, or overwrites that file when KORVANDA_UPDATE_GOLDEN is set
 * to turn updating on.
 */
#include "tests/support/golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/files.h"

namespace korvanda::testing {

void ExpectGolden(const std::filesystem::path& path, std::string_view text) {
  const char* update = std::getenv("KORVANDA_UPDATE_GOLDEN");
  // Unset, empty and "0" mean compare.
  if (update != nullptr && *update != '\0' && std::string_view(update) != "0") {
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    EXPECT_TRUE(out.good()) << "cannot write " << path;
    return;
  }
  // Checked first, because ReadFile would throw instead of telling how to make the copy.
  if (!std::filesystem::exists(path)) {
    ADD_FAILURE() << path << " is missing: KORVANDA_UPDATE_GOLDEN=1 writes it";
    return;
  }
  EXPECT_EQ(std::string(text), ReadFile(path)) << path << " differs: KORVANDA_UPDATE_GOLDEN=1 rewrites it";
}

}  // namespace korvanda::testing
