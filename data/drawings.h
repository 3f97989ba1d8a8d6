// Drawing data: the winning-numbers file and list, the pre-test reader and
// count table, the one-time load, the subset table and the tally.
//
// Drova.TXT --ConvertWinningFile--> WINUMS.DTA --LoadWinningList--> WinningData
// PreDrova.TXT + WINUMS.DTA --BuildBallSetFileAndCounts--> BALL_SET.DTA
//                                                      and DrawingCountTable
// The run's state lives in the store (drawing_store.h), which calls these.
// DrawingCountTable + a subset row --Tally--> NumberTally
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/count_table.h"
#include "data/winning_dates.h"
#include "machine/files.h"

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

// How a reading of a large file is shared out, the pre-test load's or the
// start-up conversion's: chunks of about chunk_bytes (a load's chunk past
// ChunkCounts::kMostBytes is read by the caller), read by `workers` threads
// beside the caller (kWorkersByMachine: as many as the file's size and the
// cores make worth it; 0: the caller reads every chunk itself). cores: how
// many the run may use, as the host counts them.
struct LoadSplit {
  static constexpr int kWorkersByMachine = -1;
  std::size_t chunk_bytes = 128 * 1024;
  int workers = kWorkersByMachine;
  int cores = 1;
};

// Rewrites WINUMS.DTA from Drova.TXT, unless a record shows that it holds
// this Drova.TXT's lines already; kept, when given, takes its date index
// for the one-time load. A large file is converted in chunks side by side,
// shared out as split says.
void ConvertWinningFile(const machine::FileSystem& files, WinningIndexKept* kept = nullptr,
                        const LoadSplit& split = {});
// The WINUMS.DTA bytes for a Drova.TXT text (the conversion without files);
// index, when given, is fed each line.
std::string ConvertWinningText(std::string_view drova_text, WinningDateIndex* index = nullptr);
// Fills the list from WINUMS.DTA.
void LoadWinningList(const machine::FileSystem& files, WinningData& winning);
std::string NormaliseNumbers(std::string_view text);

// Every digit and point kept, every dash and blank turned into one blank,
// everything else dropped.
std::string KeepNumberChars(std::string_view text);

// The load's progress: called every 590 items and every 60 passes.
using ProgressStep = std::function<void()>;

// BALL_SET.DTA and the count table from PreDrova.TXT, read once. meanwhile (the notice, say) runs while
// the reading begins, before any failure of the load is raised.
// kept: the start-up conversion's index of WINUMS.DTA, taken while the file
// is the one it was made from.
void BuildBallSetFileAndCounts(const machine::FileSystem& files, DrawingCountTable& counts,
                               const ProgressStep& step = {}, const LoadSplit& split = {},
                               const std::function<void()>& meanwhile = {}, WinningIndexKept* kept = nullptr);

// The count table from a pre-test text as a file holds it, its items in
// capitals; winums reads WINUMS.DTA's text, on the first ball-set day that
// needs it.
void CountPretestText(std::string_view pretest_text, const std::function<std::string()>& winums,
                      DrawingCountTable& counts, const ProgressStep& step = {}, const LoadSplit& split = {});
// a-z to A-Z, in place.
void ToCapitals(std::string& text);
void ToCapitals(char* text, std::size_t size);

// Counting a text: pieces cut at blanks, one character or two when the second
// is a digit; each piece of value 1-39 goes to the next ball position. A text
// with more than five such numbers counts its first five.
void CountNumbers(std::string_view text, int machine, int set, int kind, DrawingCountTable& counts);

}  // namespace korvanda::data
