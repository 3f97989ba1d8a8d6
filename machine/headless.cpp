#include "machine/headless.h"

#include "machine/failure.h"

namespace korvanda::machine {

std::optional<Key> HeadlessPresenter::ReadKey(int timeout_ms) {
  // Keys arrive only when the program waits, so type-ahead discards never eat them.
  if (timeout_ms >= 0) return std::nullopt;
  if (script_.empty()) {
    ++waits_;
    throw InputExhausted{};
  }
  Key k = script_.front();
  script_.pop_front();
  return k;
}

}  // namespace korvanda::machine
