/*
 * Gives local wall-clock time as seconds with a fraction: 01:02:03.5 becomes 3600 + 120 + 3.5 =
 * 3723.5.
 */
#include "machine/clock.h"

#include <ctime>

namespace korvanda::machine {

double SystemClock::SecondsSinceMidnight() const {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm local{};
  localtime_r(&ts.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + static_cast<double>(ts.tv_nsec) / 1e9;
}

}  // namespace korvanda::machine
