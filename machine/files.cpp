#include "machine/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

#if defined(__wasm_simd128__) && defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "machine/failure.h"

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
  for (const auto& entry : std::filesystem::directory_iterator(dir_, ec)) {
    if (SameIgnoringCase(entry.path().filename().string(), name)) {
      if (found) return std::nullopt;  // two candidates: DOS would see neither as this name
      found = entry.path();
    }
  }
  return found;
}

std::string FileSystem::ReadAll(std::string_view name) const {
  InputFile file(*this, name);
  std::string out;
  char buf[65536];
  while (const std::size_t n = file.Read(buf, sizeof buf)) out.append(buf, n);
  return out;
}

bool FileSystem::ReadOnly(std::string_view name) const {
  const auto path = Find(name);
  if (!path) return false;
  struct stat st {};
  if (::stat(path->c_str(), &st) != 0) return false;
  return (st.st_mode & 0222) == 0 || ::access(path->c_str(), W_OK) != 0;
}

namespace {

std::int64_t Ns(const struct timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

FileStamp StampOfStat(const struct stat& st) {
  FileStamp s;
#if !defined(__EMSCRIPTEN__)
  // In the browser each file is made anew whenever the page restores the
  // folder from its storage, its time kept: there only the size and the time
  // say which file it is, and only the program and the page write them.
  s.device = static_cast<std::uint64_t>(st.st_dev);
  s.inode = static_cast<std::uint64_t>(st.st_ino);
#endif
  s.size = static_cast<std::size_t>(st.st_size);
  s.modified_ns = Ns(st.st_mtim);
  s.changed_ns = Ns(st.st_ctim);
  return s;
}

}  // namespace

std::optional<FileStamp> FileSystem::StampOf(std::string_view name) const {
  const auto path = Find(name);
  struct stat st {};
  if (!path || ::stat(path->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return StampOfStat(st);
}

bool FileSystem::Settled(const FileStamp& stamp) const {
  struct timespec now {};
  if (::clock_gettime(CLOCK_REALTIME, &now) != 0) return false;
  return std::max(stamp.modified_ns, stamp.changed_ns) <= Ns(now) - settle_ns_;
}

PlainFile OpenPlainFile(const std::filesystem::path& path, int os_flags, int mode) {
  PlainFile f;
  const int fd = ::open(path.c_str(), os_flags | O_CLOEXEC | O_NONBLOCK, mode);
  if (fd < 0) {
    f.errno_value = errno;
    return f;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    f.errno_value = errno;
  } else if (!S_ISREG(st.st_mode)) {
    f.errno_value = S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
  } else if (const int fl = ::fcntl(fd, F_GETFL); fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0) {
    f.errno_value = errno;
  } else {
    f.fd = fd;
    f.stamp = StampOfStat(st);
    return f;
  }
  ::close(fd);
  return f;
}

InputFile::InputFile(const FileSystem& files, std::string_view name) : name_(name), hooks_(files.hooks()) {
  const auto path = files.Find(name);
  if (!path) throw Failure(ErrorClass::FileNotFound, name_ + ": file not found");
  const PlainFile f = OpenPlainFile(*path, O_RDONLY);
  if (f.fd < 0) {
    // A pipe, socket or device is no file of the folder: a bad file name.
    ThrowFileError(f.errno_value == ENODEV ? EINVAL : f.errno_value, name_);
  }
  fd_ = f.fd;
  stamp_ = f.stamp;
}

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t InputFile::Read(char* buf, std::size_t max) {
  for (;;) {
    const ssize_t n = ::read(fd_, buf, max);
    if (n >= 0) {
      position_ += static_cast<std::size_t>(n);
      AfterRead(position_);
      return static_cast<std::size_t>(n);
    }
    if (errno != EINTR) ThrowFileError(errno, name_);
  }
}

std::size_t InputFile::ReadAt(std::size_t offset, char* buf, std::size_t max) {
  for (;;) {
    const ssize_t n = ::pread(fd_, buf, max, static_cast<off_t>(offset));
    if (n >= 0) {
      AfterRead(offset + static_cast<std::size_t>(n));
      return static_cast<std::size_t>(n);
    }
    if (errno != EINTR) ThrowFileError(errno, name_);
  }
}

void InputFile::AfterRead(std::size_t offset) const {
  if (hooks_) hooks_->AfterRead(name_, offset);
#if !defined(__EMSCRIPTEN__)
  // Checked after the bytes came: bytes of a newer file are never used. In
  // the browser no other program can change a file while it is read, and
  // there the check costs a lookup of the file's path at every read.
  if (Changed()) throw Failure(ErrorClass::Other, name_ + ": changed while it was read");
#endif
}

bool InputFile::Changed() const {
  struct stat st {};
  return ::fstat(fd_, &st) != 0 || static_cast<std::size_t>(st.st_size) != stamp_.size ||
         Ns(st.st_mtim) != stamp_.modified_ns;
}

TempFile::TempFile(const FileSystem& files, std::string_view name)
    : name_(name), hooks_(files.hooks()), path_((files.dir() / ("." + name_ + ".XXXXXX")).string()) {
  const int fault = Fault(FileHooks::Step::Create);
  fd_ = fault != 0 ? -1 : ::mkstemp(path_.data());
  if (fd_ < 0) {
    const int e = fault != 0 ? fault : errno;
    path_.clear();
    ThrowFileError(e, name_);
  }
}

int TempFile::Fault(FileHooks::Step step) const { return hooks_ ? hooks_->BeforeWrite(step, name_) : 0; }

TempFile::~TempFile() { Drop(); }

void TempFile::Write(std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const int fault = Fault(FileHooks::Step::Write);
    const ssize_t n = fault != 0 ? -1 : ::write(fd_, p, left);
    if (n < 0) {
      if (fault == 0 && errno == EINTR) continue;
      const int e = fault != 0 ? fault : errno;
      Drop();
      ThrowFileError(e, name_);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

void TempFile::Finish(const std::filesystem::path& target) {
  ::fchmod(fd_, 0644);
  // On the disk before the rename: after a crash of the machine the name
  // holds the old bytes or all the new ones, never a part.
  int e = Fault(FileHooks::Step::Sync);
  if (e == 0 && ::fsync(fd_) != 0) e = errno;
  if (::close(fd_) != 0 && e == 0) e = errno;
  fd_ = -1;
  if (e == 0) e = Fault(FileHooks::Step::Rename);
  if (e == 0 && ::rename(path_.c_str(), target.c_str()) != 0) e = errno;
  if (e != 0) {
    Drop();
    ThrowFileError(e, name_);
  }
  path_.clear();
}

void TempFile::Drop() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!path_.empty()) ::unlink(path_.c_str());
  path_.clear();
}

void FileSystem::WriteAtomic(std::string_view name, std::string_view bytes) const {
  auto existing = Find(name);
  const std::filesystem::path target = existing ? *existing : dir_ / std::string(name);
  TempFile temp(*this, name);
  temp.Write(bytes);
  temp.Finish(target);
}

DerivedFile::DerivedFile(const FileSystem& files, std::string_view name) : name_(name), files_(files) {
  const auto existing = files.Find(name);
  target_ = existing ? *existing : files.dir() / name_;
  if (existing) {
    try {
      old_ = std::make_unique<InputFile>(files, name);
    } catch (const Failure&) {
      // Unreadable: replaced whole.
    }
  }
  pending_.reserve(kBlockBytes);
}

DerivedFile::~DerivedFile() = default;

void DerivedFile::Append(std::string_view bytes) {
  // Small parts are gathered into blocks; a larger part goes as it is.
  if (pending_.empty() && bytes.size() >= kBlockBytes / 4) {
    Put(bytes);
    return;
  }
  pending_.append(bytes);
  if (pending_.size() >= kBlockBytes) {
    Put(pending_);
    pending_.clear();
  }
}

namespace {

bool SameBytes(const char* a, const char* b, std::size_t n) {
#if defined(__wasm_simd128__) && defined(__SSE2__)
  // The browser's C library compares a byte at a time; a derived file is
  // compared whole at every load, sixteen bytes at a time here.
  for (; n >= 16; a += 16, b += 16, n -= 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)) != 0xffff) return false;
  }
#endif
  return std::memcmp(a, b, n) == 0;
}

}  // namespace

void DerivedFile::Put(std::string_view bytes) {
  if (!temp_ && !Matches(bytes)) StartWriting();
  if (temp_) temp_->Write(bytes);
}

bool DerivedFile::Matches(std::string_view bytes) {
  if (!old_ || old_->size() - matched_ < bytes.size()) return false;
  if (!compare_) compare_.reset(new char[kBlockBytes]);
  for (std::size_t done = 0; done < bytes.size();) {
    const std::size_t n = old_->Read(compare_.get(), std::min(bytes.size() - done, kBlockBytes));
    if (n == 0 || !SameBytes(compare_.get(), bytes.data() + done, n)) return false;
    done += n;
  }
  matched_ += bytes.size();
  return true;
}

void DerivedFile::StartWriting() {
  temp_ = std::make_unique<TempFile>(files_, name_);
  if (matched_ == 0) return;
  // The part that matched, from the old file. Had someone changed it since it
  // was compared, that part could differ from the bytes given: refuse.
  if (old_->Changed()) throw Failure(ErrorClass::Other, name_ + ": changed while it was rewritten");
  if (!compare_) compare_.reset(new char[kBlockBytes]);
  for (std::size_t at = 0; at < matched_;) {
    const std::size_t n = old_->ReadAt(at, compare_.get(), std::min(matched_ - at, kBlockBytes));
    if (n == 0) throw Failure(ErrorClass::Other, name_ + ": changed while it was rewritten");
    temp_->Write(std::string_view(compare_.get(), n));
    at += n;
  }
  if (old_->Changed()) throw Failure(ErrorClass::Other, name_ + ": changed while it was rewritten");
}

bool DerivedFile::Commit() {
  Put(pending_);
  pending_.clear();
  // The old file holds the bytes, and no more: left as it is.
  if (!temp_ && old_ && matched_ == old_->size() && !old_->Changed()) return true;
  if (!temp_) StartWriting();
  temp_->Finish(target_);
  temp_.reset();
  return false;
}

}  // namespace korvanda::platform
