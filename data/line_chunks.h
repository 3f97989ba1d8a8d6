// A text cut into chunks after line ends, each read on its own from its
// source: items never cross a line end, so a chunk's items are the text's.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

namespace korvanda::machine {
class InputFile;
}

namespace korvanda::data {

// Reads up to max bytes at an offset into buf, 0 past the end; safe to call
// from several threads.
using ReadAt = std::function<std::size_t(std::size_t offset, char* buf, std::size_t max)>;
// Reads from the file, which must outlive it.
ReadAt ReadAtOf(machine::InputFile& file);

// A chunk's bytes: room that only grows, neither cleared nor moved in the
// usual case (a chunk and twice the search for its last line end).
class ChunkBytes {
 public:
  char* data() { return bytes_.get(); }
  const char* data() const { return bytes_.get(); }
  // Room for size bytes, keeping the first kept.
  void Room(std::size_t size, std::size_t kept);

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t capacity_ = 0;
};

struct LineChunk {
  ChunkBytes bytes;       // from the chunk's nominal start; may hold more
  std::size_t begin = 0;  // the text of the chunk in bytes
  std::size_t end = 0;
  bool ends_text = false;  // a Ctrl-Z, or the file was shorter than when opened

  std::string_view Text() const { return {bytes.data() + begin, end - begin}; }
};

// The bytes of chunk `index` of a text of size bytes: from after the first
// line end at or after its nominal start (index * chunk_bytes; the start of
// the text for the first) to after the first line end at or after the next
// chunk's nominal start, or to a Ctrl-Z. Where it begins in the text:
// index * chunk_bytes + begin.
void ReadLineChunk(const ReadAt& read, std::size_t size, std::size_t chunk_bytes, std::size_t index, LineChunk& p);

// How many threads share out a text of this size on cores: one for
// each bytes_per_thread, up to one fewer than the cores (the caller
// reads too) and at most 2; none on one core or below 4 MB, where the
// caller alone is as fast, for less CPU.
// fixed, when 0 or more, is the answer.
int ThreadsFor(std::size_t size, std::size_t bytes_per_thread, int fixed, int cores);

}  // namespace korvanda::data
