// Whole screens against dumps checked by eye: the viewer's file selection
// and the closing title window, every cell and attribute.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/replay.h"
#include "tests/shell/program_support.h"

namespace korvanda {
namespace {

std::string Golden(const std::string& name) {
  std::ifstream in(std::string(KORVANDA_GOLDEN_DIR) + "/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string ScreenAfter(std::initializer_list<std::string_view> keys) {
  testing::Harness h;
  testing::WriteSampleFiles(h.dir);
  shell::Program program(h.pc);
  h.Keys(keys);
  EXPECT_TRUE(testing::RunUntilKeysUsedUp(program));
  return platform::DumpScreen(h.pc.display);
}

TEST(Golden, FileSelection) { EXPECT_EQ(ScreenAfter({"3"}), Golden("selection.dump")); }

TEST(Golden, TitleWindow) { EXPECT_EQ(ScreenAfter({"8"}), Golden("title.dump")); }

}  // namespace
}  // namespace korvanda
