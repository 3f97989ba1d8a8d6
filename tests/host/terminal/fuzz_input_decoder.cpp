// libFuzzer target: the terminal input decoder. The same bytes fed whole,
// byte by byte and in pieces must give the same keys and reports; the wait
// it asks for must match what it holds; an expiry must leave nothing held.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "host/terminal/input_decoder.h"

namespace {

using korvanda::host::InputDecoder;
using korvanda::machine::Key;

struct Decoded {
  std::vector<Key> keys;
  std::vector<std::string> reports;
  bool operator==(const Decoded&) const = default;
};

void Require(bool ok) {
  if (!ok) std::abort();
}

// Feeds bytes in pieces of the given length (0: all at once), then expires.
Decoded Decode(std::string_view bytes, std::size_t piece) {
  InputDecoder d;
  Decoded out;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t n = piece == 0 ? bytes.size() : piece;
    d.Feed(bytes.substr(at, n), out.keys);
    at += n;
    Require((d.TimeoutMs() >= 0) == d.holding());
  }
  d.Expire(out.keys);
  Require(!d.holding() && d.TimeoutMs() == -1);
  out.reports = d.TakeReports();
  Require(d.TakeReports().empty());
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const Decoded whole = Decode(bytes, 0);
  Require(whole.keys.size() <= bytes.size());
  Require(Decode(bytes, 1) == whole);
  Require(Decode(bytes, 2 + size % 5) == whole);
  return 0;
}
