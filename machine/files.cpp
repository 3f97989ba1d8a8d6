#include "machine/files.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>

#if defined(__wasm_simd128__) && defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "machine/failure.h"

namespace korvanda::machine {

namespace {

bool IsPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 32) return false;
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

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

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
      // Two candidates: neither is taken for the file, and no new one is
      // made beside them.
      if (found) {
        std::string a = found->filename().string(), b = entry.path().filename().string();
        if (b < a) std::swap(a, b);
        throw Failure(ErrorClass::BadFileName,
                      std::string(name) + ": two files could be it, " + a + " and " + b + "; rename or remove one");
      }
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

// What stands in a file's place, in words, when it is no plain file.
const char* NotPlain(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "a device";
}

[[noreturn]] void ThrowNotPlain(const std::string& name, const char* what) {
  throw Failure(ErrorClass::BadFileName, name + ": " + what + ", not a file");
}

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
    f.not_plain = NotPlain(st.st_mode);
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
  // A folder, pipe, socket or device is no file of the folder: a bad file name.
  if (f.fd < 0 && f.not_plain != nullptr) ThrowNotPlain(name_, f.not_plain);
  if (f.fd < 0) ThrowFileError(f.errno_value, name_);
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

TempFile::TempFile(const FileSystem& files, std::string_view name, const std::filesystem::path& dir)
    : name_(name),
      hooks_(files.hooks()),
      path_(((dir.empty() ? files.dir() : dir) / ("." + name_ + ".XXXXXX")).string()) {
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

namespace {

std::string OwnerName(std::uint32_t uid, std::uint32_t gid) {
  std::string out;
  char buf[1024];
  passwd pw{};
  passwd* p = nullptr;
  out = ::getpwuid_r(uid, &pw, buf, sizeof buf, &p) == 0 && p ? p->pw_name : "uid " + std::to_string(uid);
  group gr{};
  group* g = nullptr;
  out += ::getgrgid_r(gid, &gr, buf, sizeof buf, &g) == 0 && g ? std::string(":") + g->gr_name
                                                               : ":gid " + std::to_string(gid);
  return out;
}

}  // namespace

std::string TempFile::TakeAttributes(const std::optional<FileAttributes>& like) const {
  if (!like) {
#if defined(__EMSCRIPTEN__)
    const mode_t mask = 022;  // the browser's own mask would shut every file
#else
    const mode_t mask = ::umask(0);
    ::umask(mask);
#endif
    ::fchmod(fd_, 0666 & ~mask);
    return "";
  }
  std::string note;
  struct stat now {};
  if (::fstat(fd_, &now) == 0 && (now.st_uid != like->uid || now.st_gid != like->gid) &&
      ::fchown(fd_, like->uid, like->gid) != 0) {
    // Only root may give a file away; a group of one's own may still be kept.
    const bool group = ::fchown(fd_, static_cast<uid_t>(-1), like->gid) == 0;
    note = name_ + ": the new file is owned by " + OwnerName(now.st_uid, group ? like->gid : now.st_gid) + ", not by " +
           OwnerName(like->uid, like->gid) + " as the old one (only root may give a file away)";
  }
  // After the owner: a change of owner drops the set-id bits.
  if (::fchmod(fd_, static_cast<mode_t>(like->mode & 07777)) != 0) {
    if (!note.empty()) note += "; ";
    note += name_ + ": the old file's mode could not be kept: " + std::strerror(errno);
  }
  return note;
}

std::string TempFile::Finish(const std::filesystem::path& target, const std::optional<FileAttributes>& like) {
  const std::string note = TakeAttributes(like);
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
  return note;
}

void TempFile::Drop() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!path_.empty()) ::unlink(path_.c_str());
  path_.clear();
}

std::filesystem::path FileSystem::WriteTarget(std::string_view name, const WriteRules& rules) const {
  const auto existing = Find(name);
  std::filesystem::path path = existing ? *existing : dir_ / std::string(name);
  // Each link followed as the kernel would, from the folder it lies in.
  struct stat st {};
  for (int hops = 0; ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode); ++hops) {
    std::error_code ec;
    const std::filesystem::path to = std::filesystem::read_symlink(path, ec);
    if (hops == 40 || ec) ThrowFileError(hops == 40 ? ELOOP : ec.value(), std::string(name));
    path = to.is_absolute() ? to : path.parent_path() / to;
  }
  if (::lstat(path.c_str(), &st) != 0) return path;  // a new file, also where a dangling link leads
  if (S_ISREG(st.st_mode)) {
    if (st.st_nlink > 1 && !rules.break_links) {
      throw Failure(ErrorClass::Other, std::string(name) + ": it has " + std::to_string(st.st_nlink) +
                                           " names (hard links), which a new file would part");
    }
    return path;
  }
  // Something else where the name leads: a link to it is replaced itself,
  // never what it leads to (a device of the system).
  if (!rules.replace_special) ThrowNotPlain(std::string(name), NotPlain(st.st_mode));
  const std::filesystem::path own = existing ? *existing : dir_ / std::string(name);
  if (::lstat(own.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ThrowNotPlain(std::string(name), NotPlain(st.st_mode));
  return own;
}

std::optional<FileAttributes> FileSystem::AttributesOf(std::string_view name) const {
  const auto path = Find(name);
  struct stat st {};
  if (!path || ::stat(path->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileAttributes{static_cast<std::uint32_t>(st.st_mode), st.st_uid, st.st_gid};
}

std::string FileSystem::WriteAtomic(std::string_view name, std::string_view bytes, const WriteRules& rules) const {
  const std::filesystem::path target = WriteTarget(name, rules);
  const std::optional<FileAttributes> like = AttributesOf(rules.like.empty() ? name : std::string_view(rules.like));
  TempFile temp(*this, name, target.parent_path());
  temp.Write(bytes);
  return temp.Finish(target, like);
}

DerivedFile::DerivedFile(const FileSystem& files, std::string_view name) : name_(name), files_(files) {
  // The program's own file: whatever else has its name is replaced, but for
  // a folder.
  target_ = files.WriteTarget(name, {.break_links = true, .replace_special = true, .like = {}});
  like_ = files.AttributesOf(name);
  if (files.Find(name)) {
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
  temp_ = std::make_unique<TempFile>(files_, name_, target_.parent_path());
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
  temp_->Finish(target_, like_);
  temp_.reset();
  return false;
}

}  // namespace korvanda::machine
