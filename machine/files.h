// Files of the emulated DOS: every file lies in one folder (the current
// directory), names are found as DOS would, derived files are replaced
// atomically, and every failure becomes an error class.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "machine/folder_lock.h"

namespace korvanda::machine {

// The seam where tests make the file layer fail, or change a file while it
// is read. The program runs without one.
class FileHooks {
 public:
  enum class Step { Create, Write, Sync, Rename };
  virtual ~FileHooks() = default;
  // Before each step of replacing the file name: an errno value makes the
  // step fail with it, 0 lets it go on.
  virtual int BeforeWrite(Step step, std::string_view name) = 0;
  // After each read of the file name opened for reading, with the offset
  // the read reached. Called from the readers' threads too.
  virtual void AfterRead(std::string_view name, std::size_t offset) = 0;
};

// Which file a name held and how it was when looked at: a change to the
// file (written in place, replaced, grown or cut) gives another stamp,
// once the stamp is settled (FileSystem::Settled).
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::size_t size = 0;
  std::int64_t modified_ns = 0;
  std::int64_t changed_ns = 0;  // the inode's change, which no one can set back
  bool operator==(const FileStamp&) const = default;
};

// A file opened by OpenPlainFile: fd -1 when refused, then errno_value is
// why (EISDIR for a folder, ENODEV for a pipe, socket or device, and
// not_plain says which in words).
struct PlainFile {
  int fd = -1;
  int errno_value = 0;
  FileStamp stamp;  // as opened, its size among it
  const char* not_plain = nullptr;
};

// How a file is written over the one of its name.
struct WriteRules {
  // A file of several names (hard links) is replaced under this name only,
  // the others keeping the old bytes; otherwise it is refused.
  bool break_links = false;
  // A pipe, socket or device in the file's place is replaced too; otherwise
  // it is refused (a folder always is).
  bool replace_special = false;
  // The file whose mode, owner and group the new one takes; empty: the file
  // it replaces.
  std::string like;
};

// The mode, owner and group a new file takes after an old one.
struct FileAttributes {
  std::uint32_t mode = 0;
  std::uint32_t uid = 0;
  std::uint32_t gid = 0;
};

// The one way the program opens a file: with O_NONBLOCK, so that a pipe or
// a device of that name can never make it wait, then anything but a plain
// file is closed again and refused. os_flags are open(2)'s (O_CLOEXEC is
// added); the descriptor returned blocks as usual.
PlainFile OpenPlainFile(const std::filesystem::path& path, int os_flags, int mode = 0666);

class FileSystem {
 public:
  explicit FileSystem(std::filesystem::path dir) : dir_(std::move(dir)) {}

  const std::filesystem::path& dir() const { return dir_; }

  // The file's path: the exact name first, otherwise the one file whose name
  // matches ignoring case. Throws Failure(52) for a name that is not a plain
  // file name in this folder, or that two names could be (naming both).
  std::optional<std::filesystem::path> Find(std::string_view name) const;
  bool Exists(std::string_view name) const { return Find(name).has_value(); }

  // The whole file. Missing: 53; unreadable: the matching class.
  std::string ReadAll(std::string_view name) const;

  // The file is there and may not be written: no write permission for
  // anyone (root included), or none for this user.
  bool ReadOnly(std::string_view name) const;

  // Replaces the file with bytes: a temporary file beside it, then a rename,
  // so a crash never leaves a half-written file. A name that is a symbolic
  // link is written where the link leads. The new file takes the old one's
  // mode, owner and group (rules.like's); returns "" or a line saying what of
  // them this process may not give it. Throws Failure for what rules refuse.
  std::string WriteAtomic(std::string_view name, std::string_view bytes, const WriteRules& rules = {}) const;
  // Where WriteAtomic would write name: the file itself, links followed.
  // Throws Failure, without writing, for what rules refuse there.
  std::filesystem::path WriteTarget(std::string_view name, const WriteRules& rules = {}) const;
  // The mode, owner and group of the file name (links followed); none when
  // it is not there.
  std::optional<FileAttributes> AttributesOf(std::string_view name) const;

  // The stamp of the file name now; none when it is not there.
  std::optional<FileStamp> StampOf(std::string_view name) const;
  // The file's times lie far enough back that any later change stamps it
  // differently: further back than the coarsest file times tick (2 s on
  // FAT), by the system's clock.
  bool Settled(const FileStamp& stamp) const;
  // For tests: how far back the times must lie.
  void set_settle_ns(std::int64_t ns) { settle_ns_ = ns; }

  void set_hooks(FileHooks* hooks) { hooks_ = hooks; }
  FileHooks* hooks() const { return hooks_; }

  // How a writer here waits for the folder's lock (FolderLock).
  void set_lock_wait(LockWait wait) { lock_wait_ = std::move(wait); }
  const LockWait& lock_wait() const { return lock_wait_; }

 private:
  std::filesystem::path dir_;
  FileHooks* hooks_ = nullptr;
  LockWait lock_wait_;
  std::int64_t settle_ns_ = 3'000'000'000;
};

// A file of the folder open for reading, closed with the object.
class InputFile {
 public:
  // Missing: 53; not a plain file (a folder, a device): 52; else the class
  // of the failure.
  InputFile(const FileSystem& files, std::string_view name);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Up to max bytes into buf; 0 at the end of the file. A file written to
  // since it was opened is refused (Failure, the last class) rather than
  // read as part old, part new.
  std::size_t Read(char* buf, std::size_t max);
  // The same from a place in the file, without moving on.
  std::size_t ReadAt(std::size_t offset, char* buf, std::size_t max);
  // The size when it was opened.
  std::size_t size() const { return stamp_.size; }
  // Written to (or its size changed) since it was opened.
  bool Changed() const;
  // As it was when opened.
  const FileStamp& stamp() const { return stamp_; }

 private:
  // After each read: the hook, then the refusal of a changed file.
  void AfterRead(std::size_t offset) const;

  std::string name_;
  FileHooks* hooks_ = nullptr;
  int fd_ = -1;
  std::size_t position_ = 0;  // where Read goes on
  FileStamp stamp_;
};

// A temporary file in the folder that becomes a file of the folder on
// Finish (written to the disk, then renamed); removed when dropped before.
class TempFile {
 public:
  // In dir, the folder of the file it becomes (the FileSystem's when empty).
  TempFile(const FileSystem& files, std::string_view name, const std::filesystem::path& dir = {});
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  void Write(std::string_view bytes);
  // The new file takes like's mode, owner and group; without, the mode a
  // new file gets here. Returns "" or what of them it could not take.
  std::string Finish(const std::filesystem::path& target, const std::optional<FileAttributes>& like = std::nullopt);

 private:
  void Drop();
  // The hook's errno for a step (0: go on).
  int Fault(FileHooks::Step step) const;
  std::string TakeAttributes(const std::optional<FileAttributes>& like) const;

  std::string name_;
  FileHooks* hooks_ = nullptr;
  std::string path_;
  int fd_ = -1;
};

// A derived file written as its bytes come, without holding them all. While
// they match the file already there nothing is written; from the first
// difference on a temporary file takes them, after the part that matched,
// and Commit renames it into place. A failure or a crash before that leaves
// the previous file as it was; a file that held the bytes already is left
// untouched.
class DerivedFile {
 public:
  DerivedFile(const FileSystem& files, std::string_view name);
  ~DerivedFile();
  DerivedFile(const DerivedFile&) = delete;
  DerivedFile& operator=(const DerivedFile&) = delete;

  void Append(std::string_view bytes);
  // Returns whether the file there held the bytes already and was left
  // untouched.
  bool Commit();
  // The file there as it was opened; none when there was none.
  std::optional<FileStamp> old_stamp() const { return old_ ? std::optional<FileStamp>(old_->stamp()) : std::nullopt; }

 private:
  static constexpr std::size_t kBlockBytes = 64 * 1024;
  // Compared with the old file, or written once they differ.
  void Put(std::string_view bytes);
  // Whether the old file goes on with bytes.
  bool Matches(std::string_view bytes);
  // The temporary file, holding the part of the old file that matched.
  void StartWriting();
  void WriteOut(std::string_view bytes);

  std::string name_;
  const FileSystem& files_;
  std::filesystem::path target_;  // links followed
  std::optional<FileAttributes> like_;
  std::unique_ptr<InputFile> old_;  // the file there, while it matches
  std::size_t matched_ = 0;
  std::string pending_;
  std::unique_ptr<char[]> compare_;
  std::unique_ptr<TempFile> temp_;  // from the first difference on
};

// Two names as DOS compares them: equal but for the case of letters.
bool SameIgnoringCase(std::string_view a, std::string_view b);

// Maps an errno value of a failed file operation to the error class.
[[noreturn]] void ThrowFileError(int errno_value, const std::string& what);

}  // namespace korvanda::machine
