// The picture loader's file services: a table of at most 50 open files over
// the operating system's file handles, each slot with its open flags, an
// optional read buffer and the slot's last error. Results and errors are the
// operating system's codes (1 invalid function, 2 file not found, 3 path not
// found, 4 too many open files, 5 access denied, 6 invalid handle, 8 not
// enough memory, 19-31 disk errors), never exceptions.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machine/files.h"

namespace korvanda::graphics {

class FileSlots {
 public:
  static constexpr int kSlots = 50;

  FileSlots() = default;
  ~FileSlots();
  FileSlots(const FileSlots&) = delete;
  FileSlots& operator=(const FileSlots&) = delete;

  // Opens `name` (found in the PC's folder as DOS would) with mode letters R
  // read, W write, C create (emptying the file; write unless R is given too),
  // T text, A append (at the end after opening). A read buffer of
  // buffer_size bytes serves reads (text reading gets 512 when none is asked
  // for). A negative buffer size, or a buffer or text reading together with
  // writing, gives result 1. slot is 1-50 on success.
  void Open(const machine::FileSystem& files, std::string_view name, std::string_view mode, int buffer_size, int& slot,
            int& result);
  // Up to n bytes; fewer at the end of the file.
  std::string ReadString(int slot, int n);
  // n bytes into memory (never more than the buffer holds); the count read.
  int ReadBlock(int slot, std::span<std::uint8_t> buffer, int n);
  // The file's length in bytes; the position stays.
  long long FileSize(int slot);
  // Positions at byte position - 1 (positions count from 1); empties the
  // read buffer.
  void Seek(int slot, long long position);
  // The slot's last error; 6 for a slot that is not open.
  int LastError(int slot) const;
  void Close(int slot);
  void CloseAll();

  int open_count() const;

 private:
  struct Slot {
    int handle = -1;  // -1: free
    int flags = 0;
    std::vector<std::uint8_t> buffer;
    std::size_t buffer_pos = 0;
    std::size_t buffer_count = 0;
    int last_error = 0;
  };
  Slot* Find(int slot);
  // Reads up to n bytes at the slot's position, through its buffer.
  std::size_t Read(Slot& s, std::uint8_t* out, std::size_t n);

  std::array<Slot, kSlots> slots_{};
};

}  // namespace korvanda::graphics
