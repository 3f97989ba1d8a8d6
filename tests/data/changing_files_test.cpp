// Drova.TXT and PreDrova.TXT truncated, grown or replaced while the load
// reads them, at its first read or later: the results are those of one
// whole reading of the file before or after, or a clean failure that leaves
// the previous derived file and no temporary behind.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "data/drawings.h"
#include "machine/files.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"

namespace korvanda {
namespace {

// Replace renames a new file over the name; the others write over it in place.
enum class Change { Truncate, Grow, Rewrite, Replace };

// Used in the traces, to tell which run of the nested loops failed.
const char* ChangeName(Change c) {
  switch (c) {
    case Change::Truncate: return "truncated";
    case Change::Grow: return "grown";
    case Change::Rewrite: return "rewritten";
    case Change::Replace: return "replaced";
  }
  return "?";
}

std::string Shipped(const char* name) { return testing::ReadFile(std::filesystem::path(KORVANDA_FILES_DIR) / name); }

// The file as it is after the change.
std::string Changed(const std::string& old, Change c, const std::string& more) {
  // Rewrite and Replace give the same bytes, new text followed by the last two thirds of the old,
  // and differ only in how the hook puts them on disk. Truncate cuts at half the size wherever
  // that falls, so the last line may be incomplete.
  switch (c) {
    case Change::Truncate: return old.substr(0, old.size() / 2);
    case Change::Grow: return old + more;
    case Change::Rewrite:
    case Change::Replace: return more + old.substr(old.size() / 3);
  }
  return old;
}

// Changes one file once, when a read of it first reaches past an offset.
class ChangeWhileRead : public machine::FileHooks {
 public:
  // Keeps a reference to dir, which must outlive the hook. The bytes are the whole new contents,
  // not a piece to add.
  ChangeWhileRead(const testing::TempDir& dir, std::string name, std::size_t after, Change change, std::string bytes)
      : dir_(dir), name_(std::move(name)), after_(after), change_(change), bytes_(std::move(bytes)) {}
  int BeforeWrite(Step, std::string_view) override { return 0; }
  void AfterRead(std::string_view name, std::size_t offset) override {
    // Reads of other files come through here too. With after_ at 0 the first read of the file sets
    // off the change.
    if (name != name_ || offset < after_) return;
    // Several workers may get here at once. One makes the change, and others that arrive meanwhile
    // wait until it is complete.
    std::call_once(once_, [&] {
      const std::filesystem::path p = dir_.path() / name_;
      // The rename gives the name to another file, whereas the other branch empties and refills
      // the same one. A POSIX reader that already has the old file open still sees the old bytes
      // after a rename.
      if (change_ == Change::Replace) {
        dir_.Write("new.tmp", bytes_);
        std::filesystem::rename(dir_.path() / "new.tmp", p);
      } else {
        // In place, as an editor that saves over the file does.
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes_;
      }
      // Set last, after the stream has gone out of scope and closed, so true means the new bytes
      // have been written out.
      done_ = true;
    });
  }
  bool done() const { return done_; }

 private:
  const testing::TempDir& dir_;
  std::string name_;
  std::size_t after_;
  Change change_;
  std::string bytes_;
  std::once_flag once_;
  std::atomic<bool> done_{false};
};

// A failure of 0 means the load succeeded; otherwise it is the error class as a number, and
// ball_set stays empty.
struct LoadResult {
  int failure = 0;
  std::string ball_set;
  std::unique_ptr<data::DrawingCountTable> counts = std::make_unique<data::DrawingCountTable>();
};

// Turns a thrown error into its class, so that the caller can compare failed and successful loads
// alike.
LoadResult Load(testing::Harness& h, const data::LoadSplit& split) {
  LoadResult r;
  r.failure = testing::ClassOf([&] { data::BuildBallSetFileAndCounts(h.pc.files, *r.counts, {}, split); });
  if (r.failure == 0) r.ball_set = h.dir.Read("BALL_SET.DTA");
  return r;
}

// The load of a file read whole, without a change.
LoadResult LoadOf(const std::string& pretest, const std::string& winums, const data::LoadSplit& split) {
  testing::Harness h;
  h.dir.Write("PreDrova.TXT", pretest);
  h.dir.Write("WINUMS.DTA", winums);
  return Load(h, split);
}

// Lists hidden files except the lock file, and the hook's own new.tmp if its rename did not
// happen. A record such as .BALL_SET.DTA.from would be listed too; none is expected, because files
// changed a moment ago are not recorded.
std::vector<std::string> Leftovers(const testing::TempDir& dir) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    const std::string n = e.path().filename().string();
    if ((n[0] == '.' && n != machine::kLockFileName) || n == "new.tmp") out.push_back(n);
  }
  return out;
}

// Unlike what the loads here produce, so a failed load that had touched the file would show.
constexpr std::string_view kOldBallSet = "Z9 1 2 3 4 5 \r\n";

// Each split, change and offset makes one run, 2 x 4 x 2 = 16, compared with undisturbed loads of
// the old and the new text made with the same split.
TEST(ChangingFiles, PretestFileChangedDuringTheLoadGivesOneReadingOrAFailure) {
  const std::string old = Shipped("PreDrova.TXT");
  // Over 1,000,000 bytes is at least 16 chunks of 64 KiB, so the four workers have more chunks
  // than one each.
  ASSERT_GT(old.size(), 1'000'000u);
  testing::Harness conv;
  conv.dir.Write("Drova.TXT", Shipped("Drova.TXT"));
  data::ConvertWinningFile(conv.pc.files);
  // The same winning file goes into every load, so results can differ only through PreDrova.TXT.
  const std::string winums = conv.dir.Read("WINUMS.DTA");
  const std::string more =
      "SATURDAY, JANUARY 10, 1998\r\nDRAWING MACHINE 3\r\nBALL SET: E\r\n"
      "FIRST PRE-TEST: 01-02-03-04-05\r\n";
  const data::LoadSplit kSplits[] = {{.workers = 1}, {.chunk_bytes = 64 * 1024, .workers = 4}};
  for (const data::LoadSplit& split : kSplits) {
    const LoadResult before = LoadOf(old, winums, split);
    ASSERT_EQ(before.failure, 0);
    for (const Change change : {Change::Truncate, Change::Grow, Change::Rewrite, Change::Replace}) {
      const std::string now = Changed(old, change, more);
      // This load may fail, as the changed text need not be valid. Its ball_set is then empty, and
      // a run that succeeds has to match the old reading.
      const LoadResult after = LoadOf(now, winums, split);
      for (const std::size_t at : {std::size_t{0}, old.size() / 2}) {
        SCOPED_TRACE(std::string(ChangeName(change)) + " after byte " + std::to_string(at) + ", " +
                     std::to_string(split.workers) + " workers");
        testing::Harness h;
        h.dir.Write("PreDrova.TXT", old);
        h.dir.Write("WINUMS.DTA", winums);
        h.dir.Write("BALL_SET.DTA", kOldBallSet);
        ChangeWhileRead hook(h.dir, "PreDrova.TXT", at, change, now);
        h.pc.files.set_hooks(&hook);
        const LoadResult r = Load(h, split);
        // Without this a run in which the change never happened would pass as an unchanged load.
        EXPECT_TRUE(hook.done());
        if (r.failure != 0) {
          EXPECT_EQ(r.failure, static_cast<int>(machine::ErrorClass::Other));
          EXPECT_EQ(h.dir.Read("BALL_SET.DTA"), kOldBallSet);
        } else {
          // The file picks the reading and the counts must then belong to the same one, so old
          // lines with new counts fail. A file that matches neither falls to after and fails on
          // the next line.
          const LoadResult& same = r.ball_set == before.ball_set ? before : after;
          EXPECT_EQ(r.ball_set, same.ball_set);
          EXPECT_TRUE(*r.counts == *same.counts);
        }
        EXPECT_EQ(Leftovers(h.dir), std::vector<std::string>{});
      }
    }
  }
}

// The same check for the conversion, which has one output and no split into workers: 4 x 2 = 8
// runs.
TEST(ChangingFiles, WinningFileChangedDuringTheConversionGivesOneReadingOrAFailure) {
  const std::string old = Shipped("Drova.TXT");
  const std::string more = "01/10/98  1-2-3-4-5\r\n";
  constexpr std::string_view kOldWinums = "12/31/97 1 2 3 4 5 \r\n";
  const auto convert = [](const std::string& text) {
    testing::Harness h;
    h.dir.Write("Drova.TXT", text);
    data::ConvertWinningFile(h.pc.files);
    return h.dir.Read("WINUMS.DTA");
  };
  const std::string before = convert(old);
  for (const Change change : {Change::Truncate, Change::Grow, Change::Rewrite, Change::Replace}) {
    const std::string now = Changed(old, change, more);
    // Converts once to learn whether the changed text is accepted and again for its result; with
    // no value, only the old reading counts as success.
    const std::optional<std::string> after =
        testing::ClassOf([&] { convert(now); }) == 0 ? std::optional(convert(now)) : std::nullopt;
    for (const std::size_t at : {std::size_t{0}, old.size() / 2}) {
      SCOPED_TRACE(std::string(ChangeName(change)) + " after byte " + std::to_string(at));
      testing::Harness h;
      h.dir.Write("Drova.TXT", old);
      h.dir.Write("WINUMS.DTA", kOldWinums);
      ChangeWhileRead hook(h.dir, "Drova.TXT", at, change, now);
      h.pc.files.set_hooks(&hook);
      const int failure = testing::ClassOf([&] { data::ConvertWinningFile(h.pc.files); });
      EXPECT_TRUE(hook.done());
      const std::string got = h.dir.Read("WINUMS.DTA");
      if (failure != 0) {
        EXPECT_EQ(failure, static_cast<int>(machine::ErrorClass::Other));
        EXPECT_EQ(got, kOldWinums);
      } else {
        // A plain truth test keeps two whole files out of the message when it fails.
        EXPECT_TRUE(got == before || (after && got == *after));
      }
      EXPECT_EQ(Leftovers(h.dir), std::vector<std::string>{});
    }
  }
}

}  // namespace
}  // namespace korvanda
