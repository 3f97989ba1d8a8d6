// How the import writes in a data folder others use too: one writer at a
// time, and what killed writers left behind.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "machine/folder_lock.h"
#include "tests/datatools/tool_rig.h"

namespace korvanda::testing {
namespace {

namespace fs = std::filesystem;

constexpr char kSmall[] =
    "DATE      WINNING NUMBERS\r\n"
    "06/15/23  7-21-29-36-39\r\n"
    "06/14/23  6-22-29-31-34\r\n";
constexpr char kRow[] = "date,n1,n2,n3,n4,n5\n2023-06-16,1,2,3,4,5\n";

class Writing : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.dir.Write("Drova.TXT", kSmall);
    rig.dir.Write("new.csv", kRow);
    rig.io().lock_wait.wait_ms = 300;
  }
  ToolRun Import(std::vector<std::string> options = {}) {
    options.push_back(rig.Path("new.csv"));
    return rig.Import(options);
  }
  ToolRig rig;
};

TEST_F(Writing, ASecondWriterWaitsSayingSoThenGivesUpNamingTheHolder) {
  const platform::FolderLock held(rig.path(), {});
  ASSERT_TRUE(held.held());
  const ToolRun r = Import();
  EXPECT_EQ(r.status, 2);
  const std::string holder = "(pid " + std::to_string(::getpid()) + ")";
  EXPECT_EQ(r.err, "korvanda-import: waiting for " + platform::LockHolder(rig.path()) + ", which is writing in " +
                       rig.path().string() + "\nkorvanda-import: " + rig.path().string() + ": being written by " +
                       platform::LockHolder(rig.path()) + "; gave up waiting after 1 s; nothing written\n");
  EXPECT_NE(r.err.find(holder), std::string::npos) << r.err;
  EXPECT_EQ(rig.dir.Read("Drova.TXT"), kSmall);
  // Readers take no lock.
  EXPECT_EQ(Import({"--dry-run"}).status, 0);
  EXPECT_EQ(rig.Export({"drawings"}).status, 0);
}

TEST_F(Writing, TheLockGoesWithItsHolder) {
  { const platform::FolderLock held(rig.path(), {}); }
  const ToolRun r = Import();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
}

TEST_F(Writing, AWriterRemovesTheProgramsOwnTemporariesLeftLongAgo) {
  struct Left {
    const char* name;
    std::time_t age_s;
    bool removed;
  };
  const Left left[] = {
      {".Drova.TXT.a1B2c3", 600, true},         // a killed import's
      {".PreDrova.TXT.Zz9Yy8", 3600, true},     // a killed first-use copy's
      {"..WINUMS.DTA.from.q1w2e3", 600, true},  // a derived file's record
      {".Drova.TXT.d4E5f6", 10, false},         // maybe still being written
      {".notes.txt.a1B2c3", 600, false},        // not the program's
      {".Drova.TXT.short", 600, false},         // not a temporary name
  };
  const std::time_t now = std::time(nullptr);
  for (const Left& l : left) {
    rig.dir.Write(l.name, "x");
    const timespec times[2] = {{now - l.age_s, 0}, {now - l.age_s, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, rig.Path(l.name).c_str(), times, 0), 0);
  }
  EXPECT_EQ(Import().status, 0);
  for (const Left& l : left) {
    SCOPED_TRACE(l.name);
    EXPECT_EQ(!fs::exists(rig.path() / l.name), l.removed);
  }
}

}  // namespace
}  // namespace korvanda::testing
