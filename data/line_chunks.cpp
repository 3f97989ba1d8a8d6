#include "data/line_chunks.h"

#include <algorithm>
#include <cstring>

#include "machine/files.h"
#include "machine/textfile.h"

namespace korvanda::data {

namespace {

// How far to read on at a time for the line end that closes a chunk.
constexpr std::size_t kLineEndSearch = 4096;

// Reads [offset, offset + max) into buf; fewer bytes only when the text ends.
std::size_t ReadFully(const ReadAt& read, std::size_t offset, char* buf, std::size_t max) {
  std::size_t got = 0;
  while (got < max) {
    const std::size_t n = read(offset + got, buf + got, max - got);
    if (n == 0) break;
    got += n;
  }
  return got;
}

}  // namespace

ReadAt ReadAtOf(machine::InputFile& file) {
  return [&file](std::size_t offset, char* buf, std::size_t max) { return file.ReadAt(offset, buf, max); };
}

void ChunkBytes::Room(std::size_t size, std::size_t kept) {
  if (size <= capacity_) return;
  const std::size_t capacity = std::max(size + 2 * kLineEndSearch, 2 * capacity_);
  std::unique_ptr<char[]> bigger(new char[capacity]);
  if (kept > 0) std::memcpy(bigger.get(), bytes_.get(), kept);
  bytes_ = std::move(bigger);
  capacity_ = capacity;
}

void ReadLineChunk(const ReadAt& read, std::size_t size, std::size_t chunk_bytes, std::size_t index, LineChunk& p) {
  const std::size_t from = index * chunk_bytes;
  const std::size_t to = std::min(from + chunk_bytes, size);
  // The chunk and the first bytes after it, where its last line most
  // likely ends, in one read.
  const std::size_t ahead = std::min(to + kLineEndSearch, size) - from;
  p.bytes.Room(ahead, 0);
  std::size_t have = ReadFully(read, from, p.bytes.data(), ahead);  // bytes there from the chunk's start on
  bool short_read = have < ahead;                                   // the text ended within them
  const std::size_t got = std::min(have, to - from);
  p.ends_text = got < to - from;
  p.begin = 0;
  if (index > 0) {
    const void* lf = got == 0 ? nullptr : std::memchr(p.bytes.data(), '\n', got);
    if (lf == nullptr) {
      // The line that holds the start runs on past this chunk: the chunk
      // before it reads it.
      p.begin = p.end = 0;
      return;
    }
    p.begin = static_cast<std::size_t>(static_cast<const char*>(lf) - p.bytes.data()) + 1;
  }
  p.end = got;
  while (!p.ends_text && from + p.end < size) {
    if (have == p.end) {
      if (short_read) {
        p.ends_text = true;
        break;
      }
      const std::size_t more = std::min(kLineEndSearch, size - from - p.end);
      p.bytes.Room(p.end + more, p.end);
      const std::size_t n = ReadFully(read, from + p.end, p.bytes.data() + p.end, more);
      have = p.end + n;
      short_read = n < more;
    }
    const void* lf = std::memchr(p.bytes.data() + p.end, '\n', have - p.end);
    if (lf != nullptr) {
      p.end = static_cast<std::size_t>(static_cast<const char*>(lf) - p.bytes.data()) + 1;
      break;
    }
    p.end = have;
  }
  if (const char* z = machine::FindCtrlZ(p.bytes.data() + p.begin, p.end - p.begin)) {
    p.end = static_cast<std::size_t>(z - p.bytes.data());
    p.ends_text = true;
  }
}

int ThreadsFor(std::size_t size, std::size_t bytes_per_thread, int fixed, int cores) {
  constexpr std::size_t kSmallestShared = 4 << 20;
  // Past two the caller, merging in order, is what a reading waits for:
  // more threads only spend CPU. The caller reads as well: one core is its.
  constexpr int kMostThreads = 2;
  if (fixed >= 0) return fixed;
  if (cores < 2 || size < kSmallestShared) return 0;
  return static_cast<int>(
      std::min<std::size_t>(size / bytes_per_thread, static_cast<std::size_t>(std::min(cores - 1, kMostThreads))));
}

}  // namespace korvanda::data
