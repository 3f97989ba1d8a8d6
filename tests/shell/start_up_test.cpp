// The program's start: the opening picture, the memory it needs, and the
// files it cannot start without.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/shell/program_support.h"
#include "tests/support/files.h"

namespace korvanda {
namespace {

using testing::Harness;

std::string ShippedPicture() {
  // KORVANDA_FILES, when set, names the directory that holds the picture; otherwise the path
  // compiled in as KORVANDA_FILES_DIR serves. A variable set to an empty string still counts as
  // set.
  const char* env = std::getenv("KORVANDA_FILES");
  const std::filesystem::path dir = env != nullptr ? env : KORVANDA_FILES_DIR;
  return testing::ReadFile(dir / "Korvanda.BMP");
}

TEST(StartUp, OpensWithTheQuickPickAndChoiceSixShowsItAgain) {
  testing::Harness h;
  testing::WriteSampleFiles(h.dir);
  h.dir.Write("Korvanda.BMP", ShippedPicture());
  h.Keys({"F1"});  // no help before the first main menu: an ignored key
  shell::Program program(h.pc);
  ASSERT_TRUE(testing::RunUntilKeysUsedUp(program));
  EXPECT_EQ(h.pc.display.mode(), machine::VideoMode::Graphics320x200x256);
  EXPECT_EQ(h.pc.display.banners().size(), 5u);
  EXPECT_NE(program.screen_buffers().image, nullptr) << "held while the first picture is up";

  testing::Harness h2;
  testing::WriteSampleFiles(h2.dir);
  h2.dir.Write("Korvanda.BMP", ShippedPicture());
  // Enter gets past the opening picture, so that 6 is read as a main menu choice.
  h2.Keys({"Enter", "6"});
  shell::Program again(h2.pc);
  ASSERT_TRUE(testing::RunUntilKeysUsedUp(again));
  EXPECT_EQ(h2.pc.display.mode(), machine::VideoMode::Graphics320x200x256);
  EXPECT_EQ(again.screen_buffers().image, nullptr);
}

TEST(StartUp, AMachineShortOfMemoryIsRefused) {
  const struct {
    std::size_t available;
    bool runs;
  } cases[] = {{7999, false}, {3999, false}, {8000, true}};
  // The limit is inclusive: 7999 bytes are refused and 8000 are enough.
  for (const auto& c : cases) {
    testing::Harness h;
    testing::WriteSampleFiles(h.dir);
    shell::Program program(h.pc);
    // Set after construction but before the run, so the refusal has to come from the run itself.
    program.screen_buffers().available_bytes = c.available;
    int status = -1;
    const bool waited = testing::RunUntilKeysUsedUp(program, &status);
    // RunUntilKeysUsedUp gives true when the program is left waiting for a key and false when it
    // has ended, so a refused start gives false and fills in the status.
    EXPECT_EQ(waited, c.runs) << c.available;
    if (!c.runs) {
      EXPECT_EQ(status, 1);
      EXPECT_EQ(h.Row(1).substr(0, 42), "Sorry, insufficient memory to run Program.");
      EXPECT_EQ(h.pc.console.row(), 2);
    }
  }
}

TEST(ErrorHandler, MissingDrovaAtStartUpShowsGroupCOnYellowAndBrown) {
  // No sample files are written, so the start finds none of its files. The run still returns true
  // because the message waits for a key.
  Harness h;
  shell::Program program(h.pc);
  ASSERT_TRUE(testing::RunUntilKeysUsedUp(program));
  EXPECT_EQ(h.Text(10, 1, 71), "All files for Korvanda must be in the same directory and that directory");
  EXPECT_EQ(h.Text(11, 1, 75), "must be in path or you must move to that directory before running Korvanda.");
  EXPECT_EQ(h.Row(12), std::string(80, ' '));
  EXPECT_EQ(h.Text(13, 1, 58), "Please make the necessary corrections and re-run Korvanda.");
  EXPECT_EQ(h.Text(15, 1, 30), "Thank You for trying Korvanda,");
  EXPECT_EQ(h.Text(17, 1, 44), "                       Press any key to exit");
  // Background 6 (brown) is in the high half of the attribute and foreground 14 (yellow) in the
  // low half.
  EXPECT_EQ(h.At(10, 1).attr, 0x6E);
  EXPECT_EQ(h.At(1, 1).attr, 0x6E);
  EXPECT_EQ(h.pc.display.palette_entry(0), 7);
}

TEST(ErrorHandler, FatalEndWaitsThenResetsTheScreen) {
  Harness h;
  // This one key answers the message's wait, after which the program ends instead of waiting
  // again.
  h.Keys({"F1"});
  shell::Program program(h.pc);
  int status = 0;
  ASSERT_FALSE(testing::RunUntilKeysUsedUp(program, &status));
  EXPECT_EQ(status, 1);
  EXPECT_EQ(h.Row(10), std::string(80, ' '));
  EXPECT_EQ(h.pc.display.palette_entry(0), 0);
}

}  // namespace
}  // namespace korvanda
