// Whole screens against dumps checked by eye: the viewer's file selection
// and the closing title window, every cell and attribute (tests/support/golden.h
// says how to rewrite them).
#include <gtest/gtest.h>

#include <string>

#include "machine/replay.h"
#include "tests/shell/program_support.h"
#include "tests/support/golden.h"

namespace korvanda {
namespace {

std::string ScreenAfter(std::initializer_list<std::string_view> keys) {
  testing::Harness h;
  testing::WriteSampleFiles(h.dir);
  shell::Program program(h.pc);
  h.Keys(keys);
  EXPECT_TRUE(testing::RunUntilKeysUsedUp(program));
  return platform::DumpScreen(h.pc.display);
}

void ExpectGolden(std::initializer_list<std::string_view> keys, const std::string& name) {
  testing::ExpectGolden(std::string(KORVANDA_GOLDEN_DIR) + "/" + name, ScreenAfter(keys));
}

TEST(Golden, FileSelection) { ExpectGolden({"3"}, "selection.dump"); }

TEST(Golden, TitleWindow) { ExpectGolden({"8"}, "title.dump"); }

}  // namespace
}  // namespace korvanda
