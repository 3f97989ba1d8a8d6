#include "machine/memory.h"

namespace korvanda::machine {

// A web page's heap is one block that only grows and one thread uses:
// nothing to tune.
void TuneMemory() {}

}  // namespace korvanda::machine
