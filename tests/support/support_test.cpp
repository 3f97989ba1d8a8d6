/*
 * Tests the test helpers: ReadFile must return bytes unchanged and throw on a missing file, and
 * ExpectGolden must compare or rewrite as KORVANDA_UPDATE_GOLDEN says. UpdateMode fixes that
 * variable for one scope, and EXPECT_NONFATAL_FAILURE catches the failures ExpectGolden is meant
 * to raise.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "tests/support/files.h"
#include "tests/support/golden.h"
#include "tests/support/harness.h"

namespace korvanda::testing {
namespace {

// Sets KORVANDA_UPDATE_GOLDEN for the scope, and puts back what the run had.
class UpdateMode {
 public:
  explicit UpdateMode(const char* value) {
    // Kept as a copy, since setenv or unsetenv can invalidate the pointer from getenv.
    if (const char* v = std::getenv("KORVANDA_UPDATE_GOLDEN")) saved_ = v;
    if (value != nullptr) {
      setenv("KORVANDA_UPDATE_GOLDEN", value, 1);
    } else {
      unsetenv("KORVANDA_UPDATE_GOLDEN");
    }
  }
  ~UpdateMode() {
    if (saved_) {
      setenv("KORVANDA_UPDATE_GOLDEN", saved_->c_str(), 1);
    } else {
      unsetenv("KORVANDA_UPDATE_GOLDEN");
    }
  }
  // A copy would restore the variable a second time.
  UpdateMode(const UpdateMode&) = delete;
  UpdateMode& operator=(const UpdateMode&) = delete;

 private:
  // Empty when the variable was unset, which differs from set to an empty string.
  std::optional<std::string> saved_;
};

TEST(ReadFile, GivesEveryByteAndFailsLoudlyOnAMissingFile) {
  TempDir dir;
  // The length is given because the second byte is NUL, where the string would otherwise end.
  const std::string bytes("a\0b\r\n\x1a\xff", 7);
  dir.Write("f.bin", bytes);
  EXPECT_EQ(ReadFile(dir.path() / "f.bin"), bytes);
  EXPECT_THROW(ReadFile(dir.path() / "none.txt"), std::runtime_error);
}

TEST(Golden, ComparesWithTheKeptCopyAndRewritesItOnlyInUpdateMode) {
  TempDir dir;
  const auto path = dir.path() / "screen.txt";
  {
    const UpdateMode off(nullptr);
    EXPECT_NONFATAL_FAILURE(ExpectGolden(path, "new\n"), "screen.txt\" is missing");
    dir.Write("screen.txt", "kept\n");
    ExpectGolden(path, "kept\n");
    EXPECT_NONFATAL_FAILURE(ExpectGolden(path, "other\n"), "differs");
    // The failed comparison left the kept copy alone.
    EXPECT_EQ(ReadFile(path), "kept\n");
  }
  {
    const UpdateMode zero("0");
    EXPECT_NONFATAL_FAILURE(ExpectGolden(path, "other\n"), "differs");
  }
  {
    const UpdateMode on("1");
    ExpectGolden(path, "other\n");
    // Update mode also creates a copy that does not exist yet.
    ExpectGolden(dir.path() / "fresh.txt", "first\n");
  }
  EXPECT_EQ(ReadFile(path), "other\n");
  EXPECT_EQ(ReadFile(dir.path() / "fresh.txt"), "first\n");
}

}  // namespace
}  // namespace korvanda::testing
