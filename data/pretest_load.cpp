// The pre-test file's operations: PreDrova.TXT, read as items in capitals,
// into BALL_SET.DTA (one line per pre-test drawing, keyed by ball set and
// machine) and into the count table (each pre-test drawing, and each
// ball-set day's winning drawing looked up by its date in WINUMS.DTA). Each
// is one reading of the file, shared out in pieces (load_pieces.h); the
// look-up goes through an index of WINUMS.DTA made once (winning_dates.h).
#include <algorithm>
#include <cstring>
#include <optional>

#include "data/drawings.h"
#include "data/load_pieces.h"
#include "data/pretest_scan.h"
#include "platform/textfile.h"

namespace korvanda::data {

namespace {

// WINUMS.DTA's items from a text got when first needed.
WinningItems ItemsOfText(const std::function<std::string()>& winums) {
  return [&winums](const std::function<void(platform::BlockItemReader&)>& read) {
    const std::string text = winums();
    platform::BlockItemReader in(text);
    read(in);
  };
}

// WINUMS.DTA's items from the file, read when first needed.
WinningItems ItemsOfFile(const platform::FileSystem& files) {
  return [&files](const std::function<void(platform::BlockItemReader&)>& read) {
    platform::InputFile file(files, "WINUMS.DTA");
    platform::BlockItemReader in(file);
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

ReadAt ReadFromFile(platform::InputFile& file) {
  return [&file](std::size_t offset, char* buf, std::size_t max) { return file.ReadAt(offset, buf, max); };
}

}  // namespace

void CountNumbers(std::string_view text, int machine, int set, int kind, DrawingCountTable& counts) {
  const FirstFive f = BlankSeparatedFirstFive(text);
  counts.AddDrawing(machine, set, kind, f.numbers.data(), f.count);
}

std::string BallSetText(std::string_view pretest_text, const ProgressStep& step, const LoadSplit& split) {
  std::string bytes;
  PretestLoad load;
  load.size = pretest_text.size();
  load.read = ReadFromText(pretest_text);
  load.lines = [&bytes](std::string_view b) { bytes.append(b); };
  load.step = step;
  load.step_items = true;
  load.split = split;
  (void)RunPretestLoad(load);  // the counts' failures are not the lines'
  return bytes;
}

void CountPretestText(std::string_view pretest_text, const std::function<std::string()>& winums,
                      DrawingCountTable& counts, const ProgressStep& step, const LoadSplit& split) {
  const WinningItems items = ItemsOfText(winums);
  counts.Clear();
  PretestLoad load;
  load.size = pretest_text.size();
  load.read = ReadFromText(pretest_text);
  load.winums = &items;
  load.counts = &counts;
  load.step = step;
  load.step_passes = true;
  load.split = split;
  if (const std::exception_ptr failed = RunPretestLoad(load)) std::rethrow_exception(failed);
}

void LoadPretestText(std::string_view pretest_text, const std::function<std::string()>& winums,
                     DrawingCountTable& counts, const std::function<void(const std::string&)>& write_ball_set,
                     const ProgressStep& step, const LoadSplit& split) {
  const WinningItems items = ItemsOfText(winums);
  std::string bytes;
  counts.Clear();
  PretestLoad load;
  load.size = pretest_text.size();
  load.read = ReadFromText(pretest_text);
  load.winums = &items;
  load.counts = &counts;
  load.lines = [&bytes](std::string_view b) { bytes.append(b); };
  load.step = step;
  load.step_items = load.step_passes = true;
  load.split = split;
  const std::exception_ptr failed = RunPretestLoad(load);
  write_ball_set(bytes);
  if (failed) std::rethrow_exception(failed);
}

void BuildBallSetFile(const platform::FileSystem& files, const ProgressStep& step) {
  platform::InputFile file(files, "PreDrova.TXT");
  platform::DerivedFile out(files, "BALL_SET.DTA");
  PretestLoad load;
  load.size = file.size();
  load.read = ReadFromFile(file);
  load.lines = [&out](std::string_view b) { out.Append(b); };
  load.step = step;
  load.step_items = true;
  (void)RunPretestLoad(load);
  out.Commit();
}

void LoadPretestCounts(const platform::FileSystem& files, DrawingCountTable& counts, const ProgressStep& step) {
  platform::InputFile file(files, "PreDrova.TXT");
  const WinningItems items = ItemsOfFile(files);
  counts.Clear();
  PretestLoad load;
  load.size = file.size();
  load.read = ReadFromFile(file);
  load.winums = &items;
  load.counts = &counts;
  load.step = step;
  load.step_passes = true;
  if (const std::exception_ptr failed = RunPretestLoad(load)) std::rethrow_exception(failed);
}

void BuildBallSetFileAndCounts(const platform::FileSystem& files, DrawingCountTable& counts, const ProgressStep& step,
                               const LoadSplit& split, const std::function<void()>& meanwhile) {
  // What goes wrong before the reading begins still comes after meanwhile.
  std::optional<platform::InputFile> file;
  std::optional<platform::DerivedFile> out;
  try {
    file.emplace(files, "PreDrova.TXT");
    out.emplace(files, "BALL_SET.DTA");
  } catch (...) {
    if (meanwhile) meanwhile();
    throw;
  }
  const WinningItems items = ItemsOfFile(files);
  counts.Clear();
  PretestLoad load;
  load.size = file->size();
  load.read = ReadFromFile(*file);
  load.winums = &items;
  load.counts = &counts;
  load.lines = [&out](std::string_view b) { out->Append(b); };
  load.step = step;
  load.step_items = load.step_passes = true;
  load.split = split;
  load.meanwhile = meanwhile;
  // The file is written before a failure of the counting is raised, as when
  // the two readings ran one after the other.
  const std::exception_ptr failed = RunPretestLoad(load);
  out->Commit();
  if (failed) std::rethrow_exception(failed);
}

}  // namespace korvanda::data
