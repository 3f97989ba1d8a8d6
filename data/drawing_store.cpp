// The drawing store: the run's drawing data and the order its pieces are
// made in (the conversion at start-up, the list on entry to each report,
// the load on the first tally).
#include "data/drawing_store.h"

#include <utility>

#include "data/drawing_store_testing.h"

namespace korvanda::data {

DrawingStore::DrawingStore(const machine::FileSystem& files, int cores)
    : DrawingStore(files, StoreOptions{.split = {.cores = cores}}) {}

DrawingStore::DrawingStore(const machine::FileSystem& files, const StoreOptions& options)
    : files_(&files),
      options_(std::make_unique<StoreOptions>(options)),
      counts_(std::make_unique<DrawingCountTable>()) {}

DrawingStore::~DrawingStore() = default;

void DrawingStore::ConvertAtStart() { ConvertWinningFile(*files_, &index_, options_->split); }

const WinningData& DrawingStore::ReloadWinning() {
  if (options_->winning_list) {
    options_->winning_list(winning_);
  } else {
    LoadWinningList(*files_, winning_);
  }
  if (window_keep_) {
    std::vector<std::string> kept;
    for (int k = 0; k < winning_.count && static_cast<std::size_t>(k) < winning_.list.size(); ++k) {
      if (window_keep_(winning_.list[static_cast<std::size_t>(k)]))
        kept.push_back(std::move(winning_.list[static_cast<std::size_t>(k)]));
    }
    winning_.count = static_cast<int>(kept.size());
    kept.emplace_back();  // the empty entry after the last
    winning_.list = std::move(kept);
    winning_.update_line += " - " + window_name_;
  }
  return winning_;
}

void DrawingStore::Load(const LoadProgress& progress) {
  if (loaded_) return;
  loaded_ = true;
  // The start-up's index serves this load alone: the load happens once a run.
  WinningIndexKept kept = std::move(index_);
  // The index counted every drawing as the conversion wrote it; a
  // WINUMS.DTA changed since is read again.
  const bool current = kept.index && files_->StampOf("WINUMS.DTA") == kept.stamp;
  BuildBallSetFileAndCounts(*files_, *counts_, progress.step, options_->split, progress.begin, &kept);
  every_winning_ = current ? kept.index->every_item() : CountEveryWinning(WinningItemsOfFile(*files_));
}

const NumberTally& DrawingStore::CountSubset(int code, const LoadProgress& progress) {
  Load(progress);
  tally_.fill(0);
  if (code < 1 || code > kSubsetCodes) return tally_;
  tally_ = Tally(*counts_, every_winning_, SubsetTable()[static_cast<std::size_t>(code)]);
  return tally_;
}

}  // namespace korvanda::data
