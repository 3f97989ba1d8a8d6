// BALL_SET.DTA is made again only when it or PreDrova.TXT has changed since
// it was last found to hold PreDrova.TXT's lines; WINUMS.DTA likewise with
// Drova.TXT.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/drawings.h"
#include "machine/files.h"
#include "tests/data/reference.h"
#include "tests/support/harness.h"

namespace korvanda {
namespace {

// Whether a file was read, as a derived file is to compare it with its lines.
class ReadsOf : public machine::FileHooks {
 public:
  explicit ReadsOf(std::string_view name) : name_(name) {}
  int BeforeWrite(Step, std::string_view) override { return 0; }
  // Only ever sets the flag. The tests clear it at the start of each derive, so it speaks of the
  // latest one alone.
  void AfterRead(std::string_view name, std::size_t) override {
    if (name == name_) read = true;
  }
  // Atomic because a load may read on several threads.
  std::atomic<bool> read{false};

 private:
  std::string name_;
};

// The bytes stay as they are, so only the file's time can give the change away.
void OneSecondEarlier(const std::filesystem::path& path) {
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::seconds(1));
}

// One way to make a derived file or its record out of date, with the words that name it in a
// trace.
struct Change {
  const char* what;
  std::function<void()> make;
};

// After each change, derive brings the file back to the bytes check wants,
// records it again, and the next derive does not read it to compare.
void EachChangeDerivesAgain(const std::vector<Change>& changes, const std::function<void()>& derive,
                            const std::function<void()>& check, const ReadsOf& reads) {
  // The changes pile up: each starts from the files the one before it left, by then derived and
  // recorded again.
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.make();
    derive();
    check();
    derive();  // found the same, and recorded
    derive();
    // The flag was cleared when the third derive began, so the comparing read of the second does
    // not count here.
    EXPECT_FALSE(reads.read);
  }
}

const std::string kDrova = "01/07/98  5-12-19-25-33\r\n01/06/98  1-2-3-4-5\r\n";
// Must stay above kPretest, whose initializer reads it: strings at namespace scope are built in
// the order they are written.
const std::string kDay =
    "WEDNESDAY, JANUARY 7, 1998\r\nDRAWING MACHINE 2\r\nBALL SET: C\r\nFIRST PRE-TEST: 01-02-03-04-05\r\n";
// Days enough for the bar to take steps.
const std::string kPretest = [] {
  std::string s;
  for (int i = 0; i < 200; ++i) s += kDay;
  return s;
}();
const std::string kRecord = ".BALL_SET.DTA.from";

// First shows that fresh files get no record, then that a recorded file is skipped without
// changing the counts or the progress steps, and last that each kind of change ends the skipping.
TEST(BallSetRecord, OnlyAChangeToEitherFileMakesBallSetAgain) {
  testing::Harness h;
  h.dir.Write("Drova.TXT", kDrova);
  h.dir.Write("PreDrova.TXT", kPretest);
  data::ConvertWinningFile(h.pc.files);
  ReadsOf reads("BALL_SET.DTA");
  h.pc.files.set_hooks(&reads);
  long steps = 0;
  // Clears the flag and the step count first, so both describe this load only, and returns a new
  // table of counts to compare.
  const auto load = [&] {
    reads.read = false;
    steps = 0;
    auto counts = std::make_unique<data::DrawingCountTable>();
    data::BuildBallSetFileAndCounts(h.pc.files, *counts, [&] { ++steps; });
    return counts;
  };
  // The first load, made with no BALL_SET.DTA there, sets the counts and steps that the skipping
  // load must repeat.
  const auto want = load();
  const long want_steps = steps;
  ASSERT_GT(want_steps, 0);
  load();
  EXPECT_FALSE(std::filesystem::exists(h.dir.path() / kRecord)) << "files changed a moment ago are not recorded";

  // From here a load can record files that were written just before it. The next load compares and
  // records; the one after it may skip.
  h.pc.files.set_settle_ns(0);  // every change as if it lay far back
  load();
  ASSERT_TRUE(std::filesystem::exists(h.dir.path() / kRecord));
  const auto skipped = load();
  EXPECT_FALSE(reads.read) << "BALL_SET.DTA recorded as current is not compared again";
  EXPECT_TRUE(*skipped == *want) << "the counts are made all the same";
  EXPECT_EQ(steps, want_steps) << "and the bar takes the same steps";

  // A copy that the first change adds to. The check reads it by reference, so it expects the added
  // day from then on.
  std::string pretest = kPretest;
  const std::vector<Change> changes = {
      {"PreDrova.TXT rewritten",
       [&] {
         pretest +=
             "TUESDAY, JANUARY 6, 1998\r\nDRAWING MACHINE 1\r\nBALL SET: A\r\nFIRST PRE-TEST: 06-07-08-09-10\r\n";
         h.dir.Write("PreDrova.TXT", pretest);
       }},
      {"PreDrova.TXT's time changed", [&] { OneSecondEarlier(h.dir.path() / "PreDrova.TXT"); }},
      {"BALL_SET.DTA edited", [&] { h.dir.Write("BALL_SET.DTA", "C2  99 99\r\n"); }},
      {"BALL_SET.DTA's time changed", [&] { OneSecondEarlier(h.dir.path() / "BALL_SET.DTA"); }},
      {"BALL_SET.DTA removed", [&] { std::filesystem::remove(h.dir.path() / "BALL_SET.DTA"); }},
      {"the record garbled", [&] { h.dir.Write(kRecord, "BALL_SET.DTA lines 1 1 2 3\r\n"); }},
      {"the record grown past a line", [&] { h.dir.Write(kRecord, h.dir.Read(kRecord) + std::string(600, ' ')); }},
      {"a record of other rules",
       [&] {
         // Swaps only the 1 after "lines" for a 0 and keeps the rest, so nothing but that number
         // can make the record be refused.
         const std::string record = h.dir.Read(kRecord);
         h.dir.Write(kRecord, "BALL_SET.DTA lines 0" + record.substr(std::string_view("BALL_SET.DTA lines 1").size()));
       }},
  };
  EachChangeDerivesAgain(
      changes, [&] { load(); }, [&] { EXPECT_EQ(h.dir.Read("BALL_SET.DTA"), reference::BallSet(pretest).bytes); },
      reads);
}

// The same course as for BALL_SET.DTA, with one more demand: a conversion that skips the
// comparison must still hand over the date index and the stamp of the file it belongs to.
TEST(WinumsRecord, OnlyAChangeToEitherFileComparesWinumsAgain) {
  testing::Harness h;
  std::string drova = kDrova;
  h.dir.Write("Drova.TXT", drova);
  data::ConvertWinningFile(h.pc.files);
  ReadsOf reads("WINUMS.DTA");
  h.pc.files.set_hooks(&reads);
  const std::string record = ".WINUMS.DTA.from";
  // Clears the flag and returns what the conversion kept, so a caller can look at the index of
  // exactly this run.
  const auto convert = [&] {
    reads.read = false;
    data::WinningIndexKept kept;
    data::ConvertWinningFile(h.pc.files, &kept);
    return kept;
  };
  convert();
  EXPECT_FALSE(std::filesystem::exists(h.dir.path() / record)) << "files changed a moment ago are not recorded";

  h.pc.files.set_settle_ns(0);
  convert();
  ASSERT_TRUE(std::filesystem::exists(h.dir.path() / record));
  const data::WinningIndexKept kept = convert();
  // Looked at before the index is built for comparison below, since that goes through the same
  // hooked files.
  EXPECT_FALSE(reads.read) << "WINUMS.DTA recorded as current is not compared again";
  ASSERT_TRUE(kept.index) << "the load is given the index all the same";
  // The index from the skipping run must equal one built anew from the items.
  EXPECT_TRUE(*kept.index == data::WinningDateIndex(data::WinningItemsOfFile(h.pc.files)));
  EXPECT_EQ(kept.stamp, h.pc.files.StampOf("WINUMS.DTA"));

  const std::vector<Change> changes = {
      {"Drova.TXT rewritten",
       [&] {
         // Adds to the test's own copy, from which the check works out the wanted bytes, so the
         // later changes also expect three drawings.
         drova += "01/05/98  6-7-8-9-10\r\n";
         h.dir.Write("Drova.TXT", drova);
       }},
      {"Drova.TXT's time changed", [&] { OneSecondEarlier(h.dir.path() / "Drova.TXT"); }},
      {"WINUMS.DTA edited", [&] { h.dir.Write("WINUMS.DTA", "01/07/98 39 \r\n"); }},
      {"WINUMS.DTA's time changed", [&] { OneSecondEarlier(h.dir.path() / "WINUMS.DTA"); }},
      {"WINUMS.DTA removed", [&] { std::filesystem::remove(h.dir.path() / "WINUMS.DTA"); }},
      {"the record garbled", [&] { h.dir.Write(record, "WINUMS.DTA lines 1 1 2 3\r\n"); }},
      {"a record of other rules",
       [&] {
         // As with the other record, only the number after "lines" changes, from 1 to 0.
         const std::string line = h.dir.Read(record);
         h.dir.Write(record, "WINUMS.DTA lines 0" + line.substr(std::string_view("WINUMS.DTA lines 1").size()));
       }},
  };
  // The wanted bytes come from converting the text in memory, so neither the record nor the file
  // on disk has a part in them.
  EachChangeDerivesAgain(
      changes, [&] { convert(); }, [&] { EXPECT_EQ(h.dir.Read("WINUMS.DTA"), data::ConvertWinningText(drova)); },
      reads);
}

}  // namespace
}  // namespace korvanda
