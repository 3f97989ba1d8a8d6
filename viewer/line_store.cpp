/*
 * Packs text lines into fixed-size heap blocks and hands out ascending handles for reading them
 * back. Storing appends one entry to the index per line, so a handle's distance from the last
 * released one is its index position. Releasing and initialising keep the counter, that base and
 * the index in step.
 */
#include "viewer/line_store.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "machine/failure.h"

namespace korvanda::viewer {

void LineStore::InitLineStore() {
  ReleaseLineStore();
  counter_ = 0;
  // Must follow the release, which sets this to the old counter; left there, new handles from 1
  // would count as released.
  first_ = 0;
}

void LineStore::ReleaseLineStore() {
  blocks_.clear();
  blocks_.shrink_to_fit();
  places_.clear();
  places_.shrink_to_fit();
  first_fit_.fill(0);
  // The counter runs on, so handles from before the release stay invalid instead of naming new
  // lines.
  first_ = counter_;
}

LineStore::Handle LineStore::StoreLine(std::string_view text) {
  if (text.size() > kMaxText) text = text.substr(0, kMaxText);
  const int need = static_cast<int>(text.size()) + kHeaderBytes;

  std::size_t b = first_fit_[static_cast<std::size_t>(need)];
  while (b < blocks_.size() && blocks_[b].free < need) ++b;
  // May equal the block count; the mark then names the block added next, and stays right even if
  // adding it fails.
  first_fit_[static_cast<std::size_t>(need)] = static_cast<std::uint32_t>(b);
  if (b == blocks_.size()) {
    if (blocks_.size() >= static_cast<std::size_t>(max_blocks_)) {
      throw machine::Failure(machine::ErrorClass::OutOfMemory, "line store full");
    }
    std::unique_ptr<std::uint8_t[]> bytes(new (std::nothrow) std::uint8_t[kBlockBytes]);
    if (!bytes) throw machine::Failure(machine::ErrorClass::OutOfMemory, "no memory for a line block");
    try {
      // Growing the vector moves only the owning pointers, so views already fetched stay valid.
      blocks_.push_back(Block{std::move(bytes), kBlockBytes});
    } catch (const std::bad_alloc&) {
      throw machine::Failure(machine::ErrorClass::OutOfMemory, "no memory for a line block");
    }
  }

  Block& block = blocks_[b];
  const int offset = kBlockBytes - block.free;
  const Handle handle = counter_ + 1;
  try {
    // Done before the record, free count and counter change, so a failure uses up no handle. Block
    // 2, offset 100 packs to 2 * 16384 + 100 = 32868.
    places_.push_back(static_cast<std::uint32_t>(b) << kOffsetBits | static_cast<std::uint32_t>(offset));
  } catch (const std::bad_alloc&) {
    throw machine::Failure(machine::ErrorClass::OutOfMemory, "no memory for the line index");
  }
  std::uint8_t* rec = block.bytes.get() + offset;
  rec[0] = static_cast<std::uint8_t>(handle & 0xFF);
  rec[1] = static_cast<std::uint8_t>((handle >> 8) & 0xFF);
  rec[2] = static_cast<std::uint8_t>(text.size());
  if (!text.empty()) std::memcpy(rec + kHeaderBytes, text.data(), text.size());
  block.free -= need;
  counter_ = handle;
  return handle;
}

int LineStore::block_of(Handle handle) const {
  // Also keeps the unsigned subtraction below from wrapping.
  if (handle <= first_ || handle > counter_) return -1;
  const std::size_t i = handle - first_ - 1;
  if (i >= places_.size()) return -1;
  return static_cast<int>(places_[i] >> kOffsetBits);
}

std::string_view LineStore::FetchLine(Handle handle) const {
  const int b = block_of(handle);
  if (b < 0) return {};
  const std::uint32_t offset = places_[handle - first_ - 1] & ((1u << kOffsetBits) - 1);
  const std::uint8_t* rec = blocks_[static_cast<std::size_t>(b)].bytes.get() + offset;
  // A stored empty line looks the same as an unknown handle.
  return std::string_view(reinterpret_cast<const char*>(rec + kHeaderBytes), rec[2]);
}

}  // namespace korvanda::viewer
