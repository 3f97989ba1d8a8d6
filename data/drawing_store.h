// The drawing data of one run, in one owner: the winning list converted from
// Drova.TXT at start-up, the date index the conversion leaves for the
// one-time load, the count table and whether it is loaded, and the last
// tally. The shell and the reports ask the store; nothing above data/ holds
// any of it.
//
// ConvertAtStart: Drova.TXT -> WINUMS.DTA (and the date index)
// ReloadWinning:  WINUMS.DTA -> the winning list, once on entry to a report
// Load:           PreDrova.TXT -> BALL_SET.DTA and the count table, and
//                 WINUMS.DTA -> every winning drawing's counts; once a run
// CountSubset:    the count table (and every winning drawing) -> the tally
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "data/drawings.h"
#include "data/tally.h"
#include "machine/files.h"

namespace korvanda::data {

// What the one-time load shows while it runs: begin is called once the
// reading has begun (before any failure of it is raised), step every 590
// items and every 60 passes.
struct LoadProgress {
  std::function<void()> begin;
  ProgressStep step;
};

struct StoreOptions;  // drawing_store_testing.h

class DrawingStore {
 public:
  // files must outlive the store; its readings share their work out over
  // cores.
  explicit DrawingStore(const machine::FileSystem& files, int cores = 1);
  DrawingStore(const machine::FileSystem& files, const StoreOptions& options);
  ~DrawingStore();
  DrawingStore(const DrawingStore&) = delete;
  DrawingStore& operator=(const DrawingStore&) = delete;

  // Rewrites WINUMS.DTA from Drova.TXT unless it holds its lines already,
  // and keeps the date index for the load.
  void ConvertAtStart();

  // The winning list refilled from WINUMS.DTA.
  const WinningData& ReloadWinning();
  // The list as last refilled (empty before the first and once released).
  const WinningData& winning() const { return winning_; }
  // Gives the list's memory back, as the grid does on leaving.
  void ReleaseWinning() { winning_ = WinningData{}; }

  // From the next refill on, only the winning drawings whose entry keep
  // holds, the update line followed by " - " and name (a date window); an
  // empty keep gives every drawing again.
  void SetWinningWindow(std::function<bool(std::string_view entry)> keep, std::string name) {
    window_keep_ = std::move(keep);
    window_name_ = window_keep_ ? std::move(name) : std::string();
  }
  // The window's name; empty for every drawing.
  const std::string& window_name() const { return window_name_; }

  // The one-time load: marked done before it begins, so it never begins
  // twice in a run, even when it fails.
  void Load(const LoadProgress& progress = {});
  bool loaded() const { return loaded_; }
  const DrawingCountTable& counts() const { return *counts_; }

  // The tally of a subset code, loading first when the load has not begun;
  // a code outside 1-124 gives an empty tally. A row over every machine and
  // the sets of every chart counts every winning drawing of the history.
  const NumberTally& CountSubset(int code, const LoadProgress& progress = {});
  const NumberTally& tally() const { return tally_; }

 private:
  const machine::FileSystem* files_;
  std::unique_ptr<StoreOptions> options_;
  WinningData winning_;
  std::function<bool(std::string_view)> window_keep_;
  std::string window_name_;
  WinningIndexKept index_;
  std::unique_ptr<DrawingCountTable> counts_;
  WinningCounts every_winning_;
  NumberTally tally_{};
  bool loaded_ = false;
};

}  // namespace korvanda::data
