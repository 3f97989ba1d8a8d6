// The one reading of the pre-test file, for BALL_SET.DTA's lines, the count
// table or both, shared out in chunks.
//
// The text is cut into chunks of about chunk_bytes, each after a line end
// (items never cross one). What an item does depends on the item and on
// what the items before it carried (the ball-set key, the machine, the set,
// the date): so a worker reads a chunk from a guess, and keeps lines and
// counts only from the first item where everything it carries has been set
// afresh inside the chunk. The caller merges the chunks in order: it reads
// each chunk up to that item itself, and takes the worker's lines and counts
// from there on when what it carries there is what the worker had; else it
// reads the rest of the chunk too. While a worker still reads the chunk
// due next, the caller reads a later one no one has taken, as a worker
// would, rather than wait. A chunk no worker has taken, or that a
// worker could not read, the caller reads itself, so the results are those
// of one reading, item after item, whatever happens.
//
// Chunks wait in a ring of a few slots for the caller to merge them, and
// each slot is used again: memory stays the same however long the file.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <string_view>

#include "data/drawings.h"
#include "data/line_chunks.h"
#include "data/winning_dates.h"

namespace korvanda::data {

struct PretestLoad {
  std::size_t size = 0;  // the text is the first size bytes, or fewer when the file shrank
  ReadAt read;
  const WinningItems* winums = nullptr;  // read on the first ball-set day that needs it
  WinningDateIndex* index = nullptr;     // WINUMS.DTA's index made already: not read
  DrawingCountTable* counts = nullptr;   // null: no counts
  // BALL_SET.DTA's bytes, in order, a block at a time; null: no lines.
  std::function<void(std::string_view)> lines;
  ProgressStep step;
  bool step_items = false;   // a step every 590 items
  bool step_passes = false;  // and every 60 passes of the counting loop
  LoadSplit split;
  // Runs once, while the reading begins, before any failure is raised.
  std::function<void()> meanwhile;
};

// Gives every line, then returns the failure of the counting, if any (a
// count past 32767, a date item last in the text, a missing WINUMS.DTA), for
// the caller to raise once BALL_SET.DTA is written. Any other failure is
// raised at once.
std::exception_ptr RunPretestLoad(const PretestLoad& load);

// How many workers share a text of this size out on this machine.
int WorkersFor(std::size_t size, const LoadSplit& split);

}  // namespace korvanda::data
