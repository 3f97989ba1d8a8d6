/*
 * Counts the cores in the process's affinity mask on Linux, with the standard library's hardware
 * count as the fallback.
 */
#include "host/cores.h"

#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace korvanda::host {

int UsableCores() {
#if defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
#endif
  const unsigned n = std::thread::hardware_concurrency();
  // Zero means the count is unknown.
  return n == 0 ? 1 : static_cast<int>(n);
}

}  // namespace korvanda::host
