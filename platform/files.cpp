/*
 * Finds, reads and replaces files in one folder. Both ReadAll and WriteAtomic resolve the name
 * through Find, which refuses a name with path parts before the disk is touched; system errors
 * then become a Failure through ThrowFileError.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/failure.h"

namespace korvanda::platform {

namespace {

bool IsPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 32) return false;
  }
  return true;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts matter: std::tolower is undefined for a negative char, which a byte above 127 can
    // be.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// Closes a descriptor on every way out.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

void ThrowFileError(int errno_value, const std::string& what) {
  switch (errno_value) {
    case ENOENT: throw Failure(ErrorClass::FileNotFound, what + ": file not found");
    case ENAMETOOLONG:
    case EINVAL:
    case EISDIR:
    case ENOTDIR: throw Failure(ErrorClass::BadFileName, what + ": bad file name");
    case EMFILE:
    case ENFILE: throw Failure(ErrorClass::TooManyFiles, what + ": too many files");
    case ENOMEM: throw Failure(ErrorClass::OutOfMemory, what + ": out of memory");
    default: throw Failure(ErrorClass::Other, what + ": " + std::strerror(errno_value));
  }
}

std::optional<std::filesystem::path> FileSystem::Find(std::string_view name) const {
  if (!IsPlainName(name)) throw Failure(ErrorClass::BadFileName, std::string(name) + ": bad file name");
  std::filesystem::path exact = dir_ / std::string(name);
  std::error_code ec;
  if (std::filesystem::exists(exact, ec)) return exact;
  std::optional<std::filesystem::path> found;
  // With ec given, a folder that cannot be opened yields an empty walk, so the name counts as not
  // found.
  for (const auto& entry : std::filesystem::directory_iterator(dir_, ec)) {
    if (SameIgnoringCase(entry.path().filename().string(), name)) {
      if (found) return std::nullopt;  // two candidates: DOS would see neither as this name
      found = entry.path();
    }
  }
  return found;
}

std::string FileSystem::ReadAll(std::string_view name) const {
  const auto path = Find(name);
  if (!path) throw Failure(ErrorClass::FileNotFound, std::string(name) + ": file not found");
  Fd f{::open(path->c_str(), O_RDONLY | O_CLOEXEC)};
  if (f.fd < 0) ThrowFileError(errno, std::string(name));
  std::string out;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(f.fd, buf, sizeof buf);
    if (n < 0) {
      // A signal cut the read short before any byte came; it is simply tried again.
      if (errno == EINTR) continue;
      ThrowFileError(errno == EISDIR ? EISDIR : errno, std::string(name));
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

void FileSystem::WriteAtomic(std::string_view name, std::string_view bytes) const {
  auto existing = Find(name);
  // A file found by case alone keeps its own spelling: writing "data.txt" over DATA.TXT replaces
  // DATA.TXT.
  const std::filesystem::path target = existing ? *existing : dir_ / std::string(name);
  // The temporary file lies in the same folder because rename cannot cross file systems. mkstemp
  // replaces the X's in tmp itself, so tmp then holds the real name.
  std::string tmp = (dir_ / ("." + std::string(name) + ".XXXXXX")).string();
  Fd f{::mkstemp(tmp.data())};
  if (f.fd < 0) ThrowFileError(errno, std::string(name));
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(f.fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Kept before unlink, which may change errno.
      const int e = errno;
      ::unlink(tmp.c_str());
      ThrowFileError(e, std::string(name));
    }
    // write may take fewer bytes than asked, so p and left move on by n.
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  ::fchmod(f.fd, 0644);
  // The data goes to disk before the rename, so the name does not come to point at bytes still
  // unwritten.
  if (::fsync(f.fd) != 0 || ::close(f.fd) != 0) {
    const int e = errno;
    f.fd = -1;
    ::unlink(tmp.c_str());
    ThrowFileError(e, std::string(name));
  }
  // Already closed; -1 keeps the Fd destructor from closing the number again.
  f.fd = -1;
  if (::rename(tmp.c_str(), target.c_str()) != 0) {
    const int e = errno;
    ::unlink(tmp.c_str());
    ThrowFileError(e, std::string(name));
  }
}

}  // namespace korvanda::platform
