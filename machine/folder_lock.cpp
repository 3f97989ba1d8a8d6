#include "machine/folder_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <system_error>
#include <thread>

#include "machine/failure.h"
#include "machine/files.h"

namespace korvanda::machine {

namespace {

// The names the program writes, whose temporary files are ".NAME.XXXXXX".
constexpr std::string_view kOwnNames[] = {"Drova.TXT",    "PreDrova.TXT", "Drova.BAK",        "PreDrova.BAK",
                                          "WINUMS.DTA",   "BALL_SET.DTA", "Korvanda.asp",     "Korvanda.doc",
                                          "Korvanda.hlp", "Korvanda.BMP", ".WINUMS.DTA.from", ".BALL_SET.DTA.from"};

// ".NAME.XXXXXX", as mkstemp makes them for one of the program's names.
bool IsOwnTemporary(std::string_view file) {
  constexpr std::size_t kSuffix = 7;  // ".XXXXXX"
  if (file.size() < 2 + kSuffix || file[0] != '.' || file[file.size() - kSuffix] != '.') return false;
  for (const char c : file.substr(file.size() - kSuffix + 1)) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) return false;
  }
  const std::string_view name = file.substr(1, file.size() - 1 - kSuffix);
  for (const std::string_view own : kOwnNames) {
    if (SameIgnoringCase(name, own)) return true;
  }
  return false;
}

#if !defined(__EMSCRIPTEN__)
std::string ProgramName() { return program_invocation_short_name; }
#endif

}  // namespace

std::string LockHolder(const std::filesystem::path& dir) {
  const int fd = ::open((dir / kLockFileName).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return "";
  char buf[128] = {};
  const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  ::close(fd);
  if (n <= 0) return "";
  char name[64] = {};
  long pid = 0;
  if (std::sscanf(buf, "%ld %63s", &pid, name) != 2 || pid <= 0) return "";
  // A line left by a holder that has ended names no one.
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return "";
  return std::string(name) + " (pid " + std::to_string(pid) + ")";
}

void RemoveStaleTemporaries(const std::filesystem::path& dir, std::int64_t stale_after_s) {
  const std::time_t now = std::time(nullptr);
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string file = entry.path().filename().string();
    if (!IsOwnTemporary(file)) continue;
    struct stat st {};
    if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (st.st_mtime + stale_after_s > now) continue;  // maybe still being written
    ::unlink(entry.path().c_str());
  }
}

FolderLock::FolderLock(const std::filesystem::path& dir, const LockWait& wait) {
#if !defined(__EMSCRIPTEN__)
  const std::filesystem::path path = dir / kLockFileName;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0666);
  // Someone else's lock file, or a read-only folder: a read-only
  // descriptor locks as well.
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait.wait_ms);
  bool told = false;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {  // no locks on this file system: go on unlocked
      ::close(fd);
      return;
    }
    const std::string holder = LockHolder(dir);
    const std::string who = holder.empty() ? "another program" : holder;
    if (std::chrono::steady_clock::now() >= deadline) {
      ::close(fd);
      throw Failure(ErrorClass::Other, dir.string() + ": being written by " + who + "; gave up waiting after " +
                                           std::to_string((wait.wait_ms + 999) / 1000) + " s");
    }
    if (!told && wait.notice) wait.notice("waiting for " + who + ", which is writing in " + dir.string());
    told = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  fd_ = fd;
  // Who holds it, for a writer that waits: one write of the whole line,
  // then the rest of an older, longer one cut.
  const std::string line = std::to_string(::getpid()) + " " + ProgramName() + "\n";
  if (::pwrite(fd_, line.data(), line.size(), 0) == static_cast<ssize_t>(line.size())) {
    [[maybe_unused]] const int cut = ::ftruncate(fd_, static_cast<off_t>(line.size()));
  }
  RemoveStaleTemporaries(dir, wait.stale_after_s);
#else
  (void)dir;
  (void)wait;
#endif
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the descriptor lets the lock go
}

}  // namespace korvanda::machine
