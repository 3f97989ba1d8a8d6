// The pre-test file's operations: PreDrova.TXT, read as items in capitals,
// into BALL_SET.DTA (one line per pre-test drawing, keyed by ball set and
// machine) and into the count table (each pre-test drawing, and each
// ball-set day's winning drawing looked up by its date in WINUMS.DTA). Each
// is one reading of the file, shared out in chunks (load_chunks.h); the
// look-up goes through an index of WINUMS.DTA made once (winning_dates.h).
#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "data/ball_set_builder.h"
#include "data/derived_record.h"
#include "data/drawings.h"
#include "data/drawing_store_testing.h"
#include "data/load_chunks.h"
#include "data/pretest_scan.h"
#include "machine/folder_lock.h"
#include "machine/textfile.h"

namespace korvanda::data {

namespace {

// WINUMS.DTA's items from a text got when first needed.
WinningItems ItemsOfText(const std::function<std::string()>& winums) {
  return [&winums](const std::function<void(machine::BlockItemReader&)>& read) {
    const std::string text = winums();
    machine::BlockItemReader in(text);
    read(in);
  };
}

ReadAt ReadFromText(std::string_view text) {
  return [text](std::size_t offset, char* buf, std::size_t max) {
    const std::size_t n = offset >= text.size() ? 0 : std::min(max, text.size() - offset);
    if (n > 0) std::memcpy(buf, text.data() + offset, n);
    return n;
  };
}

// A reading of size bytes through read, its steps and its split; what it
// gives is added by WantLines and WantCounts.
PretestLoad Reading(std::size_t size, ReadAt read, const ProgressStep& step, const LoadSplit& split) {
  PretestLoad load;
  load.size = size;
  load.read = std::move(read);
  load.step = step;
  load.split = split;
  return load;
}

// BALL_SET.DTA's lines to lines, and a step every 590 items.
void WantLines(PretestLoad& load, std::function<void(std::string_view)> lines) {
  load.lines = std::move(lines);
  load.step_items = true;
}

// The count table, cleared first, each ball-set day looked up in items; a
// step every 60 passes.
void WantCounts(PretestLoad& load, const WinningItems& items, DrawingCountTable& counts) {
  counts.Clear();
  load.winums = &items;
  load.counts = &counts;
  load.step_passes = true;
}

}  // namespace

void CountNumbers(std::string_view text, int machine, int set, int kind, DrawingCountTable& counts) {
  const FirstFive f = BlankSeparatedFirstFive(text);
  counts.AddDrawing(machine, set, kind, f.numbers.data(), f.count);
}

std::string BallSetText(std::string_view pretest_text, const ProgressStep& step, const LoadSplit& split) {
  std::string bytes;
  PretestLoad load = Reading(pretest_text.size(), ReadFromText(pretest_text), step, split);
  WantLines(load, [&bytes](std::string_view b) { bytes.append(b); });
  (void)RunPretestLoad(load);  // the counts' failures are not the lines'
  return bytes;
}

void CountPretestText(std::string_view pretest_text, const std::function<std::string()>& winums,
                      DrawingCountTable& counts, const ProgressStep& step, const LoadSplit& split) {
  const WinningItems items = ItemsOfText(winums);
  PretestLoad load = Reading(pretest_text.size(), ReadFromText(pretest_text), step, split);
  WantCounts(load, items, counts);
  if (const std::exception_ptr failed = RunPretestLoad(load)) std::rethrow_exception(failed);
}

void LoadPretestText(std::string_view pretest_text, const std::function<std::string()>& winums,
                     DrawingCountTable& counts, const std::function<void(const std::string&)>& write_ball_set,
                     const ProgressStep& step, const LoadSplit& split) {
  const WinningItems items = ItemsOfText(winums);
  std::string bytes;
  PretestLoad load = Reading(pretest_text.size(), ReadFromText(pretest_text), step, split);
  WantCounts(load, items, counts);
  WantLines(load, [&bytes](std::string_view b) { bytes.append(b); });
  const std::exception_ptr failed = RunPretestLoad(load);
  write_ball_set(bytes);
  if (failed) std::rethrow_exception(failed);
}

void BuildBallSetFileAndCounts(const machine::FileSystem& files, DrawingCountTable& counts, const ProgressStep& step,
                               const LoadSplit& split, const std::function<void()>& meanwhile, WinningIndexKept* kept) {
  // What goes wrong before the reading begins still comes after meanwhile.
  std::optional<machine::InputFile> file;
  std::optional<machine::DerivedFile> out;  // none: BALL_SET.DTA holds this file's lines already
  // PreDrova.TXT read and BALL_SET.DTA written with no import in between.
  std::optional<machine::FolderLock> lock;
  try {
    lock.emplace(files.dir(), files.lock_wait());
    file.emplace(files, "PreDrova.TXT");
    if (!DerivedIsCurrent(files, "BALL_SET.DTA", BallSetBuilder::kLinesVersion, file->stamp())) {
      out.emplace(files, "BALL_SET.DTA");
    }
  } catch (...) {
    if (meanwhile) meanwhile();
    throw;
  }
  const WinningItems items = WinningItemsOfFile(files);
  PretestLoad load = Reading(file->size(), ReadAtOf(*file), step, split);
  WantCounts(load, items, counts);
  if (out) {
    WantLines(load, [&out](std::string_view b) { out->Append(b); });
  } else {
    load.step_items = true;  // the bar as when the lines are made
  }
  load.meanwhile = meanwhile;
  // The start-up's index, while WINUMS.DTA is the file it was made from.
  if (kept != nullptr && kept->index && files.StampOf("WINUMS.DTA") == kept->stamp) load.index = kept->index.get();
  // The file is written before a failure of the counting is raised, as when
  // the two readings ran one after the other.
  const std::exception_ptr failed = RunPretestLoad(load);
  if (out) CommitAndRecord(files, *out, "BALL_SET.DTA", BallSetBuilder::kLinesVersion, *file, "PreDrova.TXT");
  if (failed) std::rethrow_exception(failed);
}

}  // namespace korvanda::data
