// Which folder a run works in, and how a new data folder is made and filled.
#include "host/data_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "machine/folder_lock.h"
#include "tests/support/harness.h"

namespace korvanda::host {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Lists the names with their case kept and without the lock file, so folders can be compared by
// their data files whether or not a lock has been made there.
std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename() != machine::kLockFileName) out.insert(e.path().filename().string());
  }
  return out;
}

TEST(DataFolder, TheRuleInOrder) {
  TempDir here;
  TempDir with_data;
  with_data.Write("drova.txt", "x");  // found as DOS finds Drova.TXT
  struct Case {
    const char* what;
    fs::path current;
    std::string korvanda_data, xdg, home;
    fs::path want;
    bool current_used;
  };
  // Each case gives a source its turn while lower-ranked ones are often set too, so a wrong order
  // shows up as a wrong folder. The first row sets all three variables and must still choose the
  // current directory, because it holds the data.
  const std::vector<Case> cases = {
      {"current directory with the data", with_data.path(), "/k", "/x", "/h", with_data.path(), true},
      {"KORVANDA_DATA first", here.path(), "/k/data", "/x", "/h", "/k/data", false},
      {"KORVANDA_DATA relative to the current directory", here.path(), "mine/", "", "/h", here.path() / "mine/", false},
      {"then XDG_DATA_HOME", here.path(), "", "/x", "/h", "/x/korvanda", false},
      {"a relative XDG_DATA_HOME is ignored", here.path(), "", "x", "/h", "/h/.local/share/korvanda", false},
      {"then the home folder", here.path(), "", "", "/h", "/h/.local/share/korvanda", false},
      // A ".." after a link leaves where the link leads, as the kernel goes.
      {"KORVANDA_DATA through a link", here.path(), (here.path() / "lnk/../target").string(), "", "/h",
       here.path() / "a/target", false},
      {"XDG_DATA_HOME through a link", here.path(), "", (here.path() / "lnk/..").string(), "/h",
       here.path() / "a/korvanda", false},
      {"HOME through a link", here.path(), "", "", (here.path() / "lnk/../..").string(),
       here.path() / ".local/share/korvanda", false},
  };
  // With lnk leading to a/b, lnk/.. is the folder a and not the folder holding lnk. Cutting the
  // text "lnk/.." away would give the wrong answer in all three link cases. The link must exist
  // before the loop, since only the disk can tell where it leads.
  fs::create_directories(here.path() / "a/b");
  fs::create_directory_symlink("a/b", here.path() / "lnk");
  for (const Case& c : cases) {
    const DataFolderChoice got = ChooseDataFolder(DataFolderPlaces{c.current, c.korvanda_data, c.xdg, c.home});
    EXPECT_EQ(got.error, "") << c.what;
    // Only the expected path is normalised here, so ChooseDataFolder has to hand back a path
    // already in normal form.
    EXPECT_EQ(got.dir, c.want.lexically_normal()) << c.what;
    EXPECT_EQ(got.current, c.current_used) << c.what;
  }
  const DataFolderChoice none = ChooseDataFolder(DataFolderPlaces{here.path(), "", "", ""});
  EXPECT_NE(none.error.find("HOME"), std::string::npos) << none.error;
}

class Prepare : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each file's content names the file, so a test can tell a shipped copy from a user's own file
    // and notice contents that were mixed up.
    for (const char* name : {"Drova.TXT", "PreDrova.TXT", "Korvanda.doc", "Korvanda.hlp"}) {
      shipped.Write(name, std::string("shipped ") + name);
    }
  }
  TempDir shipped;
  TempDir root;
};

TEST_F(Prepare, MakesTheFolderAndCopiesEveryShippedFile) {
  // Neither a nor korvanda exists yet, so both levels have to be made.
  const fs::path dir = root.path() / "a" / "korvanda";
  EXPECT_EQ(PrepareDataFolder(dir, shipped.path()), "");
  EXPECT_EQ(Names(dir), Names(shipped.path()));
  for (const std::string& name : Names(dir)) EXPECT_EQ(root.Read("a/korvanda/" + name), "shipped " + name);
}

TEST_F(Prepare, WithoutTheHistoryCopiesAllButDrova) {
  const fs::path dir = root.path() / "new";
  fs::create_directory(dir);
  // The final false leaves out Drova.TXT alone; PreDrova.TXT is a separate file and is still
  // copied. The folder exists but is empty, which does not count as filled.
  EXPECT_EQ(PrepareDataFolder(dir, shipped.path(), {}, false), "");
  EXPECT_EQ(Names(dir), (std::set<std::string>{"Korvanda.doc", "Korvanda.hlp", "PreDrova.TXT"}));
}

TEST_F(Prepare, NeverReplacesAFileThereUnderAnyCase) {
  const fs::path dir = root.path();
  // Differs from the shipped Korvanda.doc only in case. On a case-sensitive file system a plain
  // existence check would miss it and put a second file beside it, which the list of names below
  // would reveal.
  root.Write("korvanda.DOC", "mine");
  root.Write("PreDrova.TXT", "mine too");
  EXPECT_EQ(PrepareDataFolder(dir, shipped.path()), "");
  EXPECT_EQ(Names(dir), (std::set<std::string>{"Drova.TXT", "Korvanda.hlp", "PreDrova.TXT", "korvanda.DOC"}));
  EXPECT_EQ(root.Read("korvanda.DOC"), "mine");
  EXPECT_EQ(root.Read("PreDrova.TXT"), "mine too");
  EXPECT_EQ(root.Read("Drova.TXT"), "shipped Drova.TXT");
}

TEST_F(Prepare, AFolderHoldingDrovaIsLeftAsItIs) {
  // This one file, under any case, marks the folder as filled, so the three other shipped files
  // must not be added.
  root.Write("DROVA.txt", "mine");
  EXPECT_EQ(PrepareDataFolder(root.path(), shipped.path()), "");
  EXPECT_EQ(Names(root.path()), std::set<std::string>{"DROVA.txt"});
}

TEST_F(Prepare, ACopyCutShortIsFinishedNextTime) {
  // Drova.TXT goes last, so a folder without it has not been filled yet.
  root.Write("Korvanda.doc", "shipped Korvanda.doc");
  EXPECT_EQ(PrepareDataFolder(root.path(), shipped.path()), "");
  EXPECT_EQ(Names(root.path()), Names(shipped.path()));
  EXPECT_EQ(root.Read("Korvanda.hlp"), "shipped Korvanda.hlp");
}

TEST_F(Prepare, FailuresSayWhichFolderInOneLine) {
  root.Write("plain", "a file, not a folder");
  struct Case {
    const char* what;
    fs::path dir;
    fs::path from;
    std::string says;
  };
  // The first two rows fail on the target: a folder cannot be made beneath a regular file, nor can
  // the file serve as one. The last two fail on the source, once with a path that does not exist
  // and once with no path at all.
  const std::vector<Case> cases = {
      {"under a file", root.path() / "plain" / "korvanda", shipped.path(), "cannot create the data folder "},
      {"a file itself", root.path() / "plain", shipped.path(), " is not a folder"},
      {"nothing to fill it with", root.path() / "new", root.path() / "none", "shipped files"},
      {"no shipped folder known", root.path() / "new2", fs::path(), "shipped files"},
  };
  for (const Case& c : cases) {
    const std::string error = PrepareDataFolder(c.dir, c.from);
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    // The message must name the target folder even when the source is at fault.
    EXPECT_NE(error.find(c.dir.string()), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
  }
}

TEST_F(Prepare, OpenUsesTheCurrentDirectoryWithoutTouchingIt) {
  root.Write("Drova.TXT", "mine");
  const DataFolderChoice c = OpenDataFolder(DataFolderPlaces{root.path(), "", "", "/nonexistent-home"}, shipped.path());
  EXPECT_EQ(c.error, "");
  EXPECT_TRUE(c.current);
  // The shipped folder holds three more files, so a single name left here shows that choosing the
  // current directory skips the filling step.
  EXPECT_EQ(Names(root.path()), std::set<std::string>{"Drova.TXT"});
}

}  // namespace
}  // namespace korvanda::host
