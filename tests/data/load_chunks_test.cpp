// The one reading shared out in chunks: the same lines, counts, steps and
// failures as the caller reading alone, on the inputs that once made it
// slow, large or wrong.
#include "data/load_chunks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "machine/failure.h"
#include "machine/textfile.h"
#include "tests/data/reference.h"
#include "tests/data/shipped_files.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"

namespace korvanda {
namespace {

using testing::ClassOf;

using testing::ShippedFiles;

struct Result {
  std::unique_ptr<data::DrawingCountTable> counts = std::make_unique<data::DrawingCountTable>();
  std::string ball_set;
  long steps = 0;
  int failure = 0;
  int shown = 0;  // how often what runs meanwhile ran
  bool operator==(const Result& o) const {
    return failure == o.failure && ball_set == o.ball_set && steps == o.steps && *counts == *o.counts &&
           shown == o.shown;
  }
};

// The load over `read`, which says the text has `size` bytes.
Result Load(std::size_t size, const data::ReadAt& read, const std::string& winums, const data::LoadSplit& split) {
  Result r;
  const data::WinningItems items = data::WinningItemsOf(winums);
  data::PretestLoad load;
  load.size = size;
  load.read = read;
  load.winums = &items;
  load.counts = r.counts.get();
  load.lines = [&r](std::string_view b) { r.ball_set.append(b); };
  load.step = [&r] { ++r.steps; };
  load.step_items = load.step_passes = true;
  load.split = split;
  load.meanwhile = [&r] { ++r.shown; };
  r.failure = ClassOf([&] {
    if (const std::exception_ptr failed = data::RunPretestLoad(load)) std::rethrow_exception(failed);
  });
  return r;
}

data::ReadAt ReadFrom(const std::string& text) {
  return [&text](std::size_t offset, char* buf, std::size_t max) {
    const std::size_t n = offset >= text.size() ? 0 : std::min(max, text.size() - offset);
    if (n > 0) std::memcpy(buf, text.data() + offset, n);
    return n;
  };
}

Result Load(const std::string& text, const std::string& winums, const data::LoadSplit& split) {
  return Load(text.size(), ReadFrom(text), winums, split);
}

// Alone, and in chunks of several sizes read by several workers: all the same.
void ExpectSameEverySplit(const std::string& text, const std::string& winums, const Result& want) {
  struct Split {
    std::size_t chunk_bytes;
    int workers;
  };
  // One worker: the caller mostly reads the chunks after the worker's ahead.
  for (const Split s :
       {Split{64 * 1024, 0}, Split{4096, 1}, Split{4096, 2}, Split{64 * 1024 + 3, 4}, Split{1 << 20, 8}}) {
    SCOPED_TRACE(std::to_string(s.chunk_bytes) + " bytes, " + std::to_string(s.workers) + " workers");
    const Result r = Load(text, winums, {.chunk_bytes = s.chunk_bytes, .workers = s.workers});
    EXPECT_EQ(r.failure, want.failure);
    EXPECT_TRUE(r.ball_set == want.ball_set) << r.ball_set.size() << " and " << want.ball_set.size() << " bytes";
    EXPECT_EQ(r.steps, want.steps);
    // A failed load ends the program: its table is never read.
    if (want.failure == 0) {
      EXPECT_TRUE(*r.counts == *want.counts);
    }
    EXPECT_EQ(r.shown, 1);
  }
}

const std::string kWinums = "01/07/98 5 12 19 25 33 \r\n12/30/97 6 7 8 9 10 \r\n";
const std::string kDay =
    "WEDNESDAY, JANUARY 7, 1998\r\nDRAWING MACHINE 2\r\nBALL SET: C\r\nFIRST PRE-TEST: 01-02-03-04-05\r\n";

std::string Times(const std::string& s, int n) {
  std::string out;
  out.reserve(s.size() * static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(LoadChunks, ADayRepeated20000TimesCountsEveryRepeat) {
  const std::string text = Times(kDay, 20000);
  const Result alone = Load(text, kWinums, {.workers = 0});
  ASSERT_EQ(alone.failure, 0);
  EXPECT_EQ(alone.counts->Count(2, 3, 0, 2, 12), 20000);
  EXPECT_EQ(alone.counts->Count(2, 3, 1, 5, 5), 20000);
  EXPECT_EQ(alone.ball_set, Times("C2   01 02 03 04 05\r\n", 20000));
  ExpectSameEverySplit(text, kWinums, alone);
}

TEST(LoadChunks, CountsPast32767AreAnOverflowAndBallSetLinesAreAllGiven) {
  const std::string text = Times("JANUARY 7, 1998\r\nSET: A\r\n", 32768);
  const Result alone = Load(text, kWinums, {.workers = 0});
  EXPECT_EQ(alone.failure, static_cast<int>(machine::ErrorClass::Other));
  ExpectSameEverySplit(text, kWinums, alone);
  // One fewer still counts.
  const Result below =
      Load(Times("JANUARY 7, 1998\r\nSET: A\r\n", 32767), kWinums, {.chunk_bytes = 4096, .workers = 4});
  EXPECT_EQ(below.failure, 0);
  EXPECT_EQ(below.counts->Count(1, 1, 0, 1, 5), 32767);
}

// Past 32767 in the middle of usual days read whole: the reading goes on
// after the count that failed, with every line and every step of the bar.
TEST(LoadChunks, AnOverflowInAUsualDayLosesNoLineAndNoStep) {
  const std::string text = Times(kDay + "\r\n", 32768) + "FIRST PRE-TEST: 39-38-37-36-35\r\n";
  const Result alone = Load(text, kWinums, {.workers = 0});
  EXPECT_EQ(alone.failure, static_cast<int>(machine::ErrorClass::Other));
  EXPECT_EQ(alone.ball_set, Times("C2   01 02 03 04 05\r\n", 32768) + "C2   39 38 37 36 35\r\n");
  // Seven items and six passes a day, and the last line.
  EXPECT_EQ(alone.steps, (7 * 32768 + 1) / 590 + (6 * 32768 + 1) / 60);
  ExpectSameEverySplit(text, kWinums, alone);
}

TEST(LoadChunks, ShippedHistoryWithOneMachineAndOneBallSet) {
  std::string text = testing::ReadFile(ShippedFiles() / "PreDrova.TXT");
  for (std::size_t at = 0; (at = text.find("DRAWING MACHINE ", at)) != std::string::npos; at += 16) text[at + 16] = '1';
  for (std::size_t at = 0; (at = text.find("BALL SET: ", at)) != std::string::npos; at += 10) text[at + 10] = 'A';
  const std::string winums = data::ConvertWinningText(testing::ReadFile(ShippedFiles() / "Drova.TXT"));
  const Result alone = Load(text, winums, {.workers = 0});
  ASSERT_EQ(alone.failure, 0);
  long first_balls = 0;
  for (int n = 1; n <= 39; ++n) first_balls += alone.counts->Count(1, 1, 0, 1, n);
  EXPECT_EQ(first_balls, 10723);
  ExpectSameEverySplit(text, winums, alone);
  // The caller alone against the reference, on the newest days.
  const std::string newest = text.substr(0, text.find("WEDNESDAY, MARCH 15, 2023"));
  EXPECT_EQ(Load(newest, winums, {.workers = 0}).ball_set, reference::BallSet(newest).bytes);
  const auto ref = reference::PretestCounts(newest, winums);
  const Result part = Load(newest, winums, {.chunk_bytes = 1000, .workers = 2});
  for (int p = 1; p <= 5; ++p)
    for (int n = 1; n <= 39; ++n) {
      EXPECT_EQ(part.counts->Count(1, 1, 0, p, n),
                ref->counts[1][1][0][static_cast<std::size_t>(p)][static_cast<std::size_t>(n)]);
      EXPECT_EQ(part.counts->Count(1, 1, 3, p, n),
                ref->counts[1][1][3][static_cast<std::size_t>(p)][static_cast<std::size_t>(n)]);
    }
}

TEST(LoadChunks, AFileThatShrankOrGrewSinceItWasOpenedReadsWhatItHoldsUpToItsOpenedSize) {
  const std::string text = Times(kDay, 3000);
  const Result whole = Load(text, kWinums, {.workers = 0});
  for (const std::size_t held : {std::size_t{0}, text.size() / 3, text.size() / 2 + 5, text.size() - 1}) {
    SCOPED_TRACE(held);
    const std::string shorter = text.substr(0, held);
    // Says it has the whole text, holds only `held` bytes: as the reader of those bytes.
    const Result want = Load(shorter, kWinums, {.workers = 0});
    for (const int workers : {0, 3}) {
      const Result r = Load(text.size(), ReadFrom(shorter), kWinums, {.chunk_bytes = 4096, .workers = workers});
      EXPECT_TRUE(r == want) << workers << " workers";
    }
  }
  // Grown since: what was there when it was opened.
  const std::string longer = text + Times("FIRST PRE-TEST: 09-09-09-09-09\r\n", 100);
  EXPECT_TRUE(Load(text.size(), ReadFrom(longer), kWinums, {.chunk_bytes = 4096, .workers = 3}) == whole);
}

TEST(LoadChunks, AWorkerThatCannotReadLeavesItsChunkToTheCallerAndTheNoticeComesFirst) {
  const std::string text = Times(kDay, 3000);
  const Result want = Load(text, kWinums, {.workers = 0});
  // Every read from a worker's thread fails: the caller reads every chunk again.
  const std::thread::id caller = std::this_thread::get_id();
  const data::ReadAt only_caller = [&](std::size_t offset, char* buf, std::size_t max) -> std::size_t {
    if (std::this_thread::get_id() != caller) throw machine::Failure(machine::ErrorClass::OutOfMemory, "worker");
    return ReadFrom(text)(offset, buf, max);
  };
  EXPECT_TRUE(Load(text.size(), only_caller, kWinums, {.chunk_bytes = 4096, .workers = 4}) == want);
  // A read that fails for the caller too is the load's failure, after the notice.
  std::atomic<int> reads{0};
  const data::ReadAt failing = [&](std::size_t offset, char* buf, std::size_t max) -> std::size_t {
    if (++reads > 3) throw machine::Failure(machine::ErrorClass::Other, "disk");
    return ReadFrom(text)(offset, buf, max);
  };
  for (const int workers : {0, 4}) {
    reads = 0;
    const Result r = Load(text.size(), failing, kWinums, {.chunk_bytes = 4096, .workers = workers});
    EXPECT_EQ(r.failure, static_cast<int>(machine::ErrorClass::Other));
    EXPECT_EQ(r.shown, 1);
  }
}

TEST(LoadChunks, WorkersComeFromTheSizeAndASmallFileUsesNone) {
  EXPECT_EQ(data::WorkersFor(1000, {}), 0);
  EXPECT_EQ(data::WorkersFor(testing::ReadFile(ShippedFiles() / "PreDrova.TXT").size(), {}), 0);
  EXPECT_EQ(data::WorkersFor(std::size_t{1} << 30, {.workers = 3}), 3);
  EXPECT_LE(data::WorkersFor(std::size_t{1} << 30, {}), 2);
}

}  // namespace
}  // namespace korvanda
