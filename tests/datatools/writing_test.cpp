// How the import writes in a data folder others use too: one writer at a
// time, what killed writers left behind, files written where they live and
// as they were, and names that two files could be.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "data/drawings.h"
#include "machine/failure.h"
#include "machine/folder_lock.h"
#include "tests/datatools/tool_rig.h"

namespace korvanda::testing {
namespace {

namespace fs = std::filesystem;

// The starting Drova.TXT, newest drawing first and with CRLF ends. Tests compare files with it
// byte for byte, both to show that a refused import changed nothing and that a backup holds the
// old text.
constexpr char kSmall[] =
    "DATE      WINNING NUMBERS\r\n"
    "06/15/23  7-21-29-36-39\r\n"
    "06/14/23  6-22-29-31-34\r\n";
// One drawing, a day later than the newest in kSmall, so an import has something to add. In
// Drova.TXT it becomes "06/16/23  1-2-3-4-5", which HasNewRow looks for.
constexpr char kRow[] = "date,n1,n2,n3,n4,n5\n2023-06-16,1,2,3,4,5\n";

// gtest builds a new fixture for each test, so the folder and its files start afresh every time.
class Writing : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.dir.Write("Drova.TXT", kSmall);
    rig.dir.Write("new.csv", kRow);
    // Tests that hold the lock wait this out in full, so it is kept short. The message gives 300
    // ms as "1 s".
    rig.io().lock_wait.wait_ms = 300;
  }
  // Options come first and the file to import last. The vector is taken by value, so adding the
  // file leaves the caller's list alone.
  ToolRun Import(std::vector<std::string> options = {}) {
    options.push_back(rig.Path("new.csv"));
    return rig.Import(options);
  }
  ToolRig rig;
};

TEST_F(Writing, ASecondWriterWaitsSayingSoThenGivesUpNamingTheHolder) {
  const machine::FolderLock held(rig.path(), {});
  ASSERT_TRUE(held.held());
  const ToolRun r = Import();
  EXPECT_EQ(r.status, 2);
  const std::string holder = "(pid " + std::to_string(::getpid()) + ")";
  // The whole text is compared: a notice when the wait begins, then the failure, and nothing else.
  EXPECT_EQ(r.err, "korvanda-import: waiting for " + machine::LockHolder(rig.path()) + ", which is writing in " +
                       rig.path().string() + "\nkorvanda-import: " + rig.path().string() + ": being written by " +
                       machine::LockHolder(rig.path()) + "; gave up waiting after 1 s; nothing written\n");
  // The text above is built with LockHolder itself and would agree with it even if it named the
  // wrong process, so the pid is checked on its own.
  EXPECT_NE(r.err.find(holder), std::string::npos) << r.err;
  EXPECT_EQ(rig.dir.Read("Drova.TXT"), kSmall);
  // Readers take no lock.
  EXPECT_EQ(Import({"--dry-run"}).status, 0);
  // The lock is still held here, as it lasts to the end of the test, so the dry run and this
  // export both pass while another is writing.
  EXPECT_EQ(rig.Export({"drawings"}).status, 0);
}

TEST_F(Writing, TheProgramWaitsForTheLockSilentlyThenNamesTheHolder) {
  const machine::FolderLock held(rig.path(), {});
  machine::FileSystem files(rig.path());
  // The notice is left empty, so the wait passes without a word and the holder is named in the
  // exception alone.
  files.set_lock_wait({.wait_ms = 100, .notice = {}, .stale_after_s = 300});
  try {
    data::ConvertWinningFile(files);
    // Without this the test would pass when nothing is thrown, as the checks on the message sit in
    // the handler.
    ADD_FAILURE() << "WINUMS.DTA made under another's lock";
  } catch (const machine::Failure& f) {
    EXPECT_EQ(std::string(f.what()), rig.path().string() + ": being written by " + machine::LockHolder(rig.path()) +
                                         "; gave up waiting after 1 s");
  }
  // SetUp makes no WINUMS.DTA, so finding one would mean that it was written without the lock.
  EXPECT_FALSE(fs::exists(rig.path() / "WINUMS.DTA"));
}

TEST_F(Writing, TheLockGoesWithItsHolder) {
  { const machine::FolderLock held(rig.path(), {}); }
  // The lock's scope has ended above. An empty error text shows that the import did not even begin
  // to wait.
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
  // To be removed, a file needs both a name of the right form, which is a dot, a name the program
  // writes and a six-character ending, and enough age. The rows bracket the age between 10 s,
  // kept, and 600 s, removed. The last row's ending has five characters.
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
    // utimensat takes the access time and then the modification time; both are set back, so the
    // file looks old by either.
    const timespec times[2] = {{now - l.age_s, 0}, {now - l.age_s, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, rig.Path(l.name).c_str(), times, 0), 0);
  }
  EXPECT_EQ(Import().status, 0);
  for (const Left& l : left) {
    SCOPED_TRACE(l.name);
    // One comparison covers both ways of going wrong: a leftover that stayed and a file that
    // should not have been touched.
    EXPECT_EQ(!fs::exists(rig.path() / l.name), l.removed);
  }
}

// The word struct is needed in the return type because the function stat hides the type of that
// name. Links are followed, and a failed call is reported but still returns a zeroed result.
struct stat StatOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st;
}

bool HasNewRow(const std::string& text) { return text.find("06/16/23  1-2-3-4-5") != std::string::npos; }

TEST_F(Writing, ALinkedFileIsWrittenWhereTheLinkLeads) {
  // Drova.TXT through a link that climbs out of a linked folder, Drova.BAK
  // through a link of its own.
  fs::create_directories(rig.path() / "real" / "sub");
  fs::create_directory_symlink("real/sub", rig.path() / "via");
  fs::rename(rig.path() / "Drova.TXT", rig.path() / "real" / "Drova.TXT");
  // The system resolves via to real/sub first, so ".." is real and the target is real/Drova.TXT.
  // Shortening the path as text would drop "via/.." and lead back to the link itself.
  fs::create_symlink("via/../Drova.TXT", rig.path() / "Drova.TXT");
  rig.dir.Write("real/old.bak", "old backup");
  fs::create_symlink("real/old.bak", rig.path() / "Drova.BAK");
  const ToolRun r = Import();
  EXPECT_EQ(r.status, 0) << r.err;
  // Renaming a new file onto the link's own name would replace the link with a plain file, so both
  // links must still be links.
  EXPECT_TRUE(fs::is_symlink(rig.path() / "Drova.TXT"));
  EXPECT_TRUE(fs::is_symlink(rig.path() / "Drova.BAK"));
  EXPECT_TRUE(HasNewRow(rig.dir.Read("real/Drova.TXT")));
  EXPECT_EQ(rig.dir.Read("real/old.bak"), kSmall);
  // The walk also enters real, where the temporaries of linked files may lie. rfind from position
  // 0 returns 0 exactly when the name starts with ".Drova".
  for (const auto& e : fs::recursive_directory_iterator(rig.path())) {
    EXPECT_NE(e.path().filename().string().rfind(".Drova", 0), 0u) << "left: " << e.path();
  }
}

TEST_F(Writing, AFileOfSeveralNamesIsRefusedUnlessTheLinksMayPart) {
  fs::create_hard_link(rig.path() / "Drova.TXT", rig.path() / "other-name.txt");
  ToolRun r = Import();
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "korvanda-import: cannot write Drova.TXT: it has 2 names (hard links), which a new file would part; "
            "Drova.TXT not changed (--break-links writes it under this name alone)\n");
  // No backup exists yet, so the refusal came before the first write.
  EXPECT_FALSE(fs::exists(rig.path() / "Drova.BAK"));
  r = Import({"--break-links"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(HasNewRow(rig.dir.Read("Drova.TXT")));
  // The new text went into a new file under the name Drova.TXT, so the other name still leads to
  // the old one.
  EXPECT_EQ(rig.dir.Read("other-name.txt"), kSmall);
  // A backup of several names is refused the same way, before anything is written.
  fs::create_hard_link(rig.path() / "Drova.BAK", rig.path() / "bak-too");
  // A later date, as the drawing of 06/16 is already in Drova.TXT and would give this import
  // nothing to add.
  rig.dir.Write("new.csv", "date,n1,n2,n3,n4,n5\n2023-06-17,1,2,3,4,6\n");
  r = Import();
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("cannot write Drova.BAK: it has 2 names"), std::string::npos) << r.err;
  // A second backup would hold the 06/16 row; the old text shows that the first one is still in
  // place.
  EXPECT_EQ(rig.dir.Read("Drova.BAK"), kSmall);
}

TEST_F(Writing, TheNewFileAndTheBackupKeepTheModeAndOwner) {
  struct Case {
    mode_t mode;
    uid_t uid;
    gid_t gid;
  };
  // Only root can give a file to another user, so for anyone else the third case keeps the user's
  // own ids and tests just the mode.
  const bool root = ::geteuid() == 0;
  const Case cases[] = {{0600, ::geteuid(), ::getegid()},
                        {0664, ::geteuid(), ::getegid()},
                        {0640, root ? 4321u : ::geteuid(), root ? 4322u : ::getegid()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Each case starts from the old drawings, or the row would already be there, and without a
    // backup whose mode and owner come from the case before.
    rig.dir.Write("Drova.TXT", kSmall);
    fs::remove(rig.path() / "Drova.BAK");
    ASSERT_EQ(::chown(rig.Path("Drova.TXT").c_str(), c.uid, c.gid), 0);
    ASSERT_EQ(::chmod(rig.Path("Drova.TXT").c_str(), c.mode), 0);
    const ToolRun r = Import();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* name : {"Drova.TXT", "Drova.BAK"}) {
      const struct stat st = StatOf(rig.path() / name);
      // The mask drops the file type bits and keeps the permissions with the set-id and sticky
      // bits.
      EXPECT_EQ(st.st_mode & 07777, c.mode) << name;
      EXPECT_EQ(st.st_uid, c.uid) << name;
      EXPECT_EQ(st.st_gid, c.gid) << name;
    }
  }
}

TEST_F(Writing, AnOwnerThisUserMayNotGiveTheFileIsSaid) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to be another user";
  // User 1234 must be able to create and rename files in this folder, read the import and read
  // Drova.TXT, hence the open modes here and below.
  ASSERT_EQ(::chmod(rig.path().c_str(), 0777), 0);
  ASSERT_EQ(::chmod(rig.Path("new.csv").c_str(), 0644), 0);
  ASSERT_EQ(::chown(rig.Path("Drova.TXT").c_str(), 4321, 4321), 0);
  ASSERT_EQ(::chmod(rig.Path("Drova.TXT").c_str(), 0666), 0);
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  // Root that has become another user cannot go back, so the change is made in a child and the
  // test itself stays root.
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(out[0]);
    ToolRun r;
    // The group goes first, because after setuid the process no longer has the right to change it.
    if (::setgid(1234) == 0 && ::setuid(1234) == 0) r = Import();
    const std::string said = std::to_string(r.status) + "\n" + r.err;
    // A short write would show as a mismatch in the parent. The child then leaves through _exit,
    // which runs no destructors, so it cannot tear down the fixture that the parent still uses.
    [[maybe_unused]] const ssize_t n = ::write(out[1], said.data(), said.size());
    ::_exit(0);
  }
  ::close(out[1]);
  std::string said;
  char buf[512];
  // The read ends at end of file, which comes only because the parent has closed its own writing
  // end.
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<std::size_t>(n));
  ::close(out[0]);
  ::waitpid(child, nullptr, 0);
  // The status is 0: a changed owner is a warning, given for the backup first and then for the
  // file.
  EXPECT_EQ(said,
            "0\nkorvanda-import: Drova.BAK: the new file is owned by uid 1234:gid 1234, not by uid 4321:gid 4321 as "
            "the old one (only root may give a file away)\n"
            "korvanda-import: Drova.TXT: the new file is owned by uid 1234:gid 1234, not by uid 4321:gid 4321 as "
            "the old one (only root may give a file away)\n");
  const struct stat st = StatOf(rig.path() / "Drova.TXT");
  EXPECT_EQ(st.st_uid, 1234u);
  // The mode is kept even though the owner could not be.
  EXPECT_EQ(st.st_mode & 07777, 0666u);
  EXPECT_TRUE(HasNewRow(rig.dir.Read("Drova.TXT")));
}

TEST_F(Writing, SomethingElseInAFilesPlaceIsNamed) {
  struct Case {
    const char* name;
    const char* kind;
  };
  for (const Case& c : {Case{"Drova.BAK", "a folder"}, Case{"Drova.BAK", "a pipe"}}) {
    SCOPED_TRACE(c.kind);
    // Both cases use one name, so the folder of the first must go before the pipe is made. A name
    // that does not exist is no error here.
    fs::remove_all(rig.path() / c.name);
    if (std::string(c.kind) == "a folder") {
      fs::create_directory(rig.path() / c.name);
    } else {
      // Opening a pipe normally waits for its other end, so an import that opened it before
      // looking at its kind could hang.
      ASSERT_EQ(::mkfifo(rig.Path(c.name).c_str(), 0644), 0);
    }
    const ToolRun r = Import();
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "korvanda-import: cannot write Drova.BAK: " + std::string(c.kind) +
                         ", not a file; Drova.TXT not changed\n");
    EXPECT_EQ(rig.dir.Read("Drova.TXT"), kSmall);
  }
}

TEST_F(Writing, TwoNamesThatDifferInCaseAreRefusedByEachTool) {
  // Needs a file system that tells case apart; on another one the two names would be a single
  // file.
  fs::rename(rig.path() / "Drova.TXT", rig.path() / "DROVA.TXT");
  rig.dir.Write("drova.txt", kSmall);
  rig.dir.Write("PreDrova.TXT", "");
  const std::string both = "Drova.TXT: two files could be it, DROVA.TXT and drova.txt; rename or remove one";
  const ToolRun runs[] = {Import(), rig.Check(), rig.Export({"drawings"})};
  for (const ToolRun& r : runs) {
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(both), std::string::npos) << r.err;
  }
  // Neither file was picked and no third one was written under the exact name.
  EXPECT_FALSE(fs::exists(rig.path() / "Drova.TXT"));
}

}  // namespace
}  // namespace korvanda::testing
