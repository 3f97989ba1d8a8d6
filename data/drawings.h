// Drawing data: the winning-numbers file and list, the pre-test reader and
// count table, the one-time load, the subset table and the tally.
//
// Drova.TXT --ConvertWinningFile--> WINUMS.DTA --LoadWinningList--> WinningData
// PreDrova.TXT --BuildBallSetFile--> BALL_SET.DTA
// PreDrova.TXT + WINUMS.DTA --LoadPretestCounts--> DrawingCountTable
// DrawingCountTable + a subset row --Tally--> NumberTally
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace korvanda::data {

// Entry n (1-39): how often n came up in the chosen subset; entry 0 unused.
using NumberTally = std::array<std::int16_t, 40>;

// WinningList, WinningCount and UpdateLine: newest drawing at entry 0, each
// "MM/DD/YY n n n n n"; at least one empty entry after the last.
struct WinningData {
  std::vector<std::string> list;
  int count = 0;
  std::string update_line;
};

// Rewrites WINUMS.DTA from Drova.TXT.
void ConvertWinningFile(const platform::FileSystem& files);
// The WINUMS.DTA bytes for a Drova.TXT text (the conversion without files).
std::string ConvertWinningText(std::string_view drova_text);
// Fills the list from WINUMS.DTA.
void LoadWinningList(const platform::FileSystem& files, WinningData& winning);
std::string NormaliseNumbers(std::string_view text);

// Every digit and point kept, every dash and blank turned into one blank,
// everything else dropped.
std::string KeepNumberChars(std::string_view text);

// 16-bit counts by machine 1-3, ball set 1-9 (A-I), kind 0-5 (0 the winning
// drawing, 1-5 the first to fifth pre-test), ball position 1-5 and number
// 1-39. The numbers of one (machine, set, kind, position) lie side by side,
// so a tally adds whole rows of 40 counts.
class DrawingCountTable {
 public:
  static constexpr int kMachines = 3;
  static constexpr int kBallSets = 9;
  static constexpr int kKinds = 6;
  static constexpr int kPositions = 5;
  static constexpr int kNumbers = 39;
  static constexpr std::size_t kRow = 40;  // numbers 0-39, 0 unused

  using Row = std::array<std::int16_t, kRow>;

  void Clear() { cells_.fill(Row{}); }
  // A count past 32767 is an overflow: Failure of the last class.
  void Add(int machine, int set, int kind, int position, int number);
  // One drawing line: numbers[p] (1-39) at ball position p + 1, count at most 5.
  void AddDrawing(int machine, int set, int kind, const std::uint8_t* numbers, int count) {
    Row* rows = &cells_[Index(machine, set, kind, 1)];
    for (int p = 0; p < count; ++p) {
      std::int16_t& c = rows[p][numbers[p]];
      if (c == INT16_MAX) Overflow();
      ++c;
    }
  }
  static constexpr std::size_t kCells = static_cast<std::size_t>(kMachines * kBallSets * kKinds * kPositions) * kRow;
  // Where a count lies among the kCells, row after row.
  static std::size_t CellOf(int machine, int set, int kind, int position, int number) {
    return Index(machine, set, kind, position) * kRow + static_cast<std::size_t>(number);
  }
  // Adds kCells counts given in that order; a sum past 32767 is an overflow.
  void AddCells(const std::uint8_t* cells);
  std::int16_t Count(int machine, int set, int kind, int position, int number) const {
    return RowOf(machine, set, kind, position)[static_cast<std::size_t>(number)];
  }
  const Row& RowOf(int machine, int set, int kind, int position) const {
    return cells_[Index(machine, set, kind, position)];
  }
  bool operator==(const DrawingCountTable&) const = default;

 private:
  [[noreturn]] static void Overflow();
  static std::size_t Index(int machine, int set, int kind, int position) {
    return static_cast<std::size_t>((((machine - 1) * kBallSets + (set - 1)) * kKinds + kind) * kPositions +
                                    (position - 1));
  }

  std::array<Row, kMachines * kBallSets * kKinds * kPositions> cells_{};
};

// The drawing data's program-wide state: created by the program (or a test)
// and passed to everything that reads or fills it.
struct DrawingData {
  WinningData winning;
  DrawingCountTable counts;
  NumberTally tally{};
  bool loaded = false;  // the one-time load has begun in this run
};

// The load's progress: called every 590 items and every 60 passes.
using ProgressStep = std::function<void()>;

// Writes BALL_SET.DTA from PreDrova.TXT.
void BuildBallSetFile(const platform::FileSystem& files, const ProgressStep& step = {});
// Fills the table from PreDrova.TXT, looking the ball-set days up in WINUMS.DTA.
void LoadPretestCounts(const platform::FileSystem& files, DrawingCountTable& counts,
                       const ProgressStep& step = {});
// How the one reading of a large pre-test file is shared out: pieces of at
// least piece_bytes, up to `workers` of them read side by side (0: one for
// each core, up to 8; 1: the whole file one item after another).
struct LoadSplit {
  std::size_t piece_bytes = 256 * 1024;
  int workers = 0;
};

// Both, reading PreDrova.TXT once. meanwhile (the notice, say) runs while
// the reading begins, before any failure of the load is raised.
void BuildBallSetFileAndCounts(const platform::FileSystem& files, DrawingCountTable& counts,
                               const ProgressStep& step = {}, const LoadSplit& split = {},
                               const std::function<void()>& meanwhile = {});

// The text-level passes: pretest_text in capitals, as the readers see it.
std::string BallSetText(std::string_view pretest_text, const ProgressStep& step = {});
// winums reads WINUMS.DTA's text, on the first ball-set day that needs it.
void CountPretestText(std::string_view pretest_text, const std::function<std::string()>& winums,
                      DrawingCountTable& counts, const ProgressStep& step = {});
// Both in one pass: write_ball_set gets BALL_SET.DTA's bytes before a
// failure of the counting is raised.
void LoadPretestText(std::string_view pretest_text, const std::function<std::string()>& winums,
                     DrawingCountTable& counts, const std::function<void(const std::string&)>& write_ball_set,
                     const ProgressStep& step = {}, const LoadSplit& split = {.workers = 1});
// a-z to A-Z, in place.
void ToCapitals(std::string& text);
void ToCapitals(char* text, std::size_t size);

// Counting a text: pieces cut at blanks, one character or two when the second
// is a digit; each piece of value 1-39 goes to the next ball position. A text
// with more than five such numbers counts its first five.
void CountNumbers(std::string_view text, int machine, int set, int kind, DrawingCountTable& counts);

}  // namespace korvanda::data
