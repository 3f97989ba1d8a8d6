/*
 * Tests file access in a temporary folder: names are matched without regard to case, failures turn
 * into numbered error classes, and writing replaces a file as a whole. ClassOf runs a call and
 * gives the class of the failure it raised.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "machine/files.h"

#include "machine/failure.h"
#include "tests/support/harness.h"

namespace korvanda {
namespace {

using testing::ClassOf;

TEST(Files, NamesAreFoundIgnoringCaseWhenNotExact) {
  testing::Harness h;
  h.dir.Write("Drova.txt", "abc");
  EXPECT_EQ(h.pc.files.ReadAll("Drova.TXT"), "abc");
  EXPECT_EQ(h.pc.files.ReadAll("DROVA.TXT"), "abc");
  // On a file system that tells case apart there are now two files, and the exact name must win
  // over the similar one.
  h.dir.Write("Drova.TXT", "exact");
  EXPECT_EQ(h.pc.files.ReadAll("Drova.TXT"), "exact");
}

struct Case {
  const char* name;
  int code;
};

TEST(Files, FailuresBecomeErrorClasses) {
  testing::Harness h;
  std::filesystem::create_directory(h.dir.path() / "adir");
  for (const Case& c :
       {Case{"missing.txt", 53}, Case{"../etc/passwd", 52}, Case{"", 52}, Case{"a/b", 52}, Case{"adir", 52}}) {
    EXPECT_EQ(ClassOf([&] { h.pc.files.ReadAll(c.name); }), c.code) << c.name;
  }
}

TEST(Files, InputFilesAreFoundAsDosWouldAndOnlyPlainFilesAreRead) {
  testing::Harness h;
  h.dir.Write("winums.dta", "abc");
  machine::InputFile f(h.pc.files, "WINUMS.DTA");
  EXPECT_EQ(f.size(), 3u);
  char buf[8] = {};
  EXPECT_EQ(f.Read(buf, sizeof buf), 3u);
  EXPECT_EQ(std::string(buf, 3), "abc");
  EXPECT_EQ(f.Read(buf, sizeof buf), 0u);
  EXPECT_FALSE(f.Changed());
  std::filesystem::create_directory(h.dir.path() / "adir");
  // Nothing ever writes to this pipe, so an ordinary open for reading would hang the test.
  ASSERT_EQ(::mkfifo((h.dir.path() / "pipe.txt").c_str(), 0644), 0);
  for (const Case& c : {Case{"adir", 52}, Case{"pipe.txt", 52}, Case{"missing.txt", 53}}) {
    // A pipe is refused at once, not waited on.
    EXPECT_EQ(ClassOf([&] { machine::InputFile g(h.pc.files, c.name); }), c.code) << c.name;
  }
}

TEST(Files, WriteReplacesTheFileWholeAndLeavesNoTemporary) {
  testing::Harness h;
  h.dir.Write("winums.dta", "old contents that are longer");
  // The new text is shorter, so a leftover tail of the old would show. The name differs in case,
  // and the count of 1 below also proves that no second file was made.
  h.pc.files.WriteAtomic("WINUMS.DTA", "new\r\n");
  EXPECT_EQ(h.dir.Read("winums.dta"), "new\r\n");
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(h.dir.path())) ++files;
  EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace korvanda
