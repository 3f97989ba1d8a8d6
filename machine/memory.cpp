#include "machine/memory.h"

#include <malloc.h>

namespace korvanda::machine {

void TuneMemory() {
  // Large blocks from the heap too, not mapped and unmapped one by one, and
  // the heap never trimmed: the run is short and needs a few megabytes.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  // One heap: a heap of its own for each thread would be fresh memory.
  mallopt(M_ARENA_MAX, 1);
}

}  // namespace korvanda::machine
