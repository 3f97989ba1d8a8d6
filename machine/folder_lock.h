// One writer at a time in a data folder: every program that writes there
// (an import, the program's derived files, the first-use copy) holds an
// advisory lock on one file of the folder for its whole read, merge and
// write. A second writer waits a while, saying so once, then gives up
// naming the holder. Readers take no lock: every file is replaced whole by
// a rename, so a reader sees the old file or the new one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace korvanda::machine {

// The lock's file, kept in the folder (removing it while held would let a
// second writer in).
inline constexpr char kLockFileName[] = ".korvanda.lock";

// How a writer waits for the lock.
struct LockWait {
  std::int64_t wait_ms = 10'000;
  // Told once, with a line saying who it waits for; none: waits silently.
  std::function<void(const std::string&)> notice;
  // Temporary files of the program's own names older than this are left
  // from a run that was killed, and removed by the next holder.
  std::int64_t stale_after_s = 300;
};

class FolderLock {
 public:
  // Takes the lock of dir, waiting as wait says; throws Failure (the last
  // class) naming the holder when the wait runs out. A folder where the
  // lock's file can be neither made nor opened (read-only) is not locked:
  // nothing can be written there either.
  FolderLock(const std::filesystem::path& dir, const LockWait& wait);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Who holds the lock of dir now, as "NAME (pid N)"; "" when no one does or
// it cannot be told.
std::string LockHolder(const std::filesystem::path& dir);

// Removes the temporary files that the program's writers leave when killed
// (".NAME.XXXXXX" for one of the program's file names) whose last change
// lies further back than stale_after_s. Only the lock's holder may.
void RemoveStaleTemporaries(const std::filesystem::path& dir, std::int64_t stale_after_s);

}  // namespace korvanda::machine
