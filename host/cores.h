// How many cores the process may run on: those of its CPU affinity (as set
// by taskset or a container), not all the machine has.
#pragma once

namespace korvanda::host {

// At least 1.
int UsableCores();

}  // namespace korvanda::host
