// How the process takes its memory. Fresh memory costs a page fault for
// every 4 KB touched, which on some machines is as slow as the work done in
// it; so freed memory is kept for reuse rather than handed back, and all
// threads take theirs from the one heap.
#pragma once

namespace korvanda::machine {

// Called once, first thing in main.
void TuneMemory();

}  // namespace korvanda::machine
