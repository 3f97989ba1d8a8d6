// The viewer's line store: every line of the file shown, kept in blocks of
// 16,384 bytes taken from the heap, each line a record of a 3-byte header
// (the handle's low two bytes and the length) and at most 255 characters.
// New records go into the first block, in order, with room for them, up to a
// cap on the number of blocks. An index from handle to record makes a fetch
// cost the same wherever the line lies, and a first-fit mark for each record
// size makes storing linear in the lines.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace korvanda::viewer {

class LineStore {
 public:
  using Handle = std::uint32_t;  // 0 never names a line

  static constexpr int kBlockBytes = 16384;
  // The DOS program stopped at 128 blocks (2 MB of records); the shipped
  // pre-test file alone needs about 150, so the cap here is 64 MB.
  static constexpr int kClassicMaxBlocks = 128;
  static constexpr int kMaxBlocks = 4096;
  static constexpr std::size_t kMaxText = 255;
  static constexpr int kHeaderBytes = 3;

  LineStore() = default;
  explicit LineStore(int max_blocks) : max_blocks_(max_blocks) {}

  // Gives back any blocks still held; handles start at 1 again.
  void InitLineStore();
  // Keeps the first 255 characters. No block with room and the cap reached,
  // or no memory for a block: Failure(OutOfMemory).
  Handle StoreLine(std::string_view text);
  // The text stored under the handle; empty for 0 or a handle that names
  // no record. Valid until the store is released or initialised.
  std::string_view FetchLine(Handle handle) const;
  // Every block given back; the store is empty.
  void ReleaseLineStore();

  int block_count() const { return static_cast<int>(blocks_.size()); }
  int free_bytes(int block) const { return blocks_[static_cast<std::size_t>(block)].free; }
  // The block that holds a handle's record (-1 for none).
  int block_of(Handle handle) const;

 private:
  struct Block {
    std::unique_ptr<std::uint8_t[]> bytes;
    int free = kBlockBytes;
  };
  // A record's place: block number above bit 14, offset below.
  static constexpr int kOffsetBits = 14;

  int max_blocks_ = kMaxBlocks;
  std::vector<Block> blocks_;
  std::vector<std::uint32_t> places_;  // places_[h - first_ - 1] for handle h
  Handle counter_ = 0;
  Handle first_ = 0;  // handles up to this one were released
  // For each record size, the first block that may still take one: blocks
  // only fill, so the marks only move on.
  std::array<std::uint32_t, kMaxText + kHeaderBytes + 1> first_fit_{};
};

}  // namespace korvanda::viewer
