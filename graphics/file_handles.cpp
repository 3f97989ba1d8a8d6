/*
 * Runs slot-numbered file calls on POSIX descriptors and answers failures as DOS error numbers.
 * Open picks a free slot, and later calls reach it through Find, which treats a free slot like a
 * number out of range. Open reports through its result argument; a failed read, seek or size query
 * leaves its code in the slot instead. Callers therefore ask LastError after each step, as a short
 * or empty answer alone does not tell an error from the end of the file.
 */
#include "graphics/file_handles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <new>

#include "machine/failure.h"

namespace korvanda::graphics {

namespace {

constexpr int kRead = 1;
constexpr int kWrite = 2;
constexpr int kCreate = 4;
constexpr int kText = 8;
constexpr int kTextBufferBytes = 512;

// The operating system's answer for a failed call, as DOS would give it. A
// device fault is answered "ignore" and kept as 19 plus its disk error.
int DosError(int errno_value, bool writing) {
  // The writing flag matters only for EIO: 19 + 10 = 29 when writing, 19 + 11 = 30 when reading. A
  // number not listed becomes 31.
  switch (errno_value) {
    case ENOENT: return 2;
    case ENOTDIR:
    case ENAMETOOLONG: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY: return 5;
    case EBADF: return 6;
    case ENOMEM: return 8;
    case EROFS: return 19 + 0;  // write-protected
    case ENXIO:
    case ENODEV: return 19 + 2;   // drive not ready
    case ENOSPC: return 19 + 10;  // write fault
    case EIO: return 19 + (writing ? 10 : 11);
    default: return 19 + 12;  // general failure
  }
}

}  // namespace

FileSlots::~FileSlots() { CloseAll(); }

FileSlots::Slot* FileSlots::Find(int slot) {
  if (slot < 1 || slot > kSlots) return nullptr;
  Slot& s = slots_[static_cast<std::size_t>(slot - 1)];
  return s.handle < 0 ? nullptr : &s;
}

int FileSlots::open_count() const {
  return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.handle >= 0; }));
}

void FileSlots::Open(const machine::FileSystem& files, std::string_view name, std::string_view mode, int buffer_size,
                     int& slot, int& result) {
  slot = 0;
  result = 0;
  int flags = 0;
  bool append = false;
  for (char c : mode) {
    switch (std::toupper(static_cast<unsigned char>(c))) {
      case 'R': flags |= kRead; break;
      case 'W': flags |= kWrite; break;
      case 'C': flags |= kCreate; break;
      case 'T': flags |= kText; break;
      case 'A': append = true; break;
      default: break;
    }
  }
  if ((flags & kCreate) && !(flags & kRead)) flags |= kWrite;
  const bool reading = flags & kRead, writing = flags & kWrite;
  // Runs after C has been given its implied write, so C alone passes here, while A or T alone,
  // which set neither reading nor writing, gets result 1.
  if (buffer_size < 0 || ((buffer_size > 0 || (flags & kText)) && writing) || (!reading && !writing)) {
    result = 1;
    return;
  }
  if (reading && (flags & kText) && buffer_size == 0) buffer_size = kTextBufferBytes;

  std::filesystem::path path;
  try {
    auto found = files.Find(name);
    // A name not found still becomes a path in the folder, so that C can create it and a plain
    // read gets ENOENT, answered as 2.
    path = found ? *found : files.dir() / std::string(name);
  } catch (const machine::Failure&) {
    result = 3;  // not a plain name in this folder
    return;
  }
  int os_flags = reading && writing ? O_RDWR : writing ? O_WRONLY : O_RDONLY;
  if (flags & kCreate) os_flags |= O_CREAT | O_TRUNC;
  // Never waits on a pipe or a device of that name; a folder, pipe or device
  // is refused as DOS refuses a directory.
  const machine::PlainFile opened = machine::OpenPlainFile(path, os_flags);
  if (opened.fd < 0) {
    const bool not_plain = opened.errno_value == EISDIR || opened.errno_value == ENODEV;
    // ENODEV is answered here because DosError would make it 21, drive not ready.
    result = not_plain ? 5 : DosError(opened.errno_value, writing);
    return;
  }
  const int fd = opened.fd;
  if (append && ::lseek(fd, 0, SEEK_END) < 0) {
    // Taken before close, which may change errno.
    result = DosError(errno, writing);
    ::close(fd);
    return;
  }
  // Sought only after the file has opened, so a missing file answers 2 even with all slots taken;
  // a file that does open then gets 4 and its descriptor is closed.
  auto free_slot = std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.handle < 0; });
  if (free_slot == slots_.end()) {
    ::close(fd);
    result = 4;
    return;
  }
  // Built outside the table, so when the buffer cannot be allocated the slot is still free and
  // only the descriptor has to be closed.
  Slot fresh;
  fresh.handle = fd;
  fresh.flags = flags;
  if (reading && buffer_size > 0) {
    try {
      fresh.buffer.resize(static_cast<std::size_t>(buffer_size));
    } catch (const std::bad_alloc&) {
      ::close(fd);
      result = 8;
      return;
    }
  }
  *free_slot = std::move(fresh);
  slot = static_cast<int>(free_slot - slots_.begin()) + 1;
}

std::size_t FileSlots::Read(Slot& s, std::uint8_t* out, std::size_t n) {
  s.last_error = 0;
  if (!(s.flags & kRead)) {
    s.last_error = 5;
    return 0;
  }
  // One read call may give less than asked, hence the loop. Bytes gathered before an error still
  // count.
  std::size_t done = 0;
  while (done < n) {
    if (s.buffer.empty()) {
      const ssize_t got = ::read(s.handle, out + done, n - done);
      if (got < 0) {
        if (errno == EINTR) continue;
        s.last_error = DosError(errno, false);
        break;
      }
      if (got == 0) break;
      done += static_cast<std::size_t>(got);
      continue;
    }
    // Refills only when the buffer is used up. With 512 bytes of buffer and 600 wanted, it hands
    // out 512, refills and gives 88, leaving buffer_pos at 88 for the next call.
    if (s.buffer_pos == s.buffer_count) {
      const ssize_t got = ::read(s.handle, s.buffer.data(), s.buffer.size());
      if (got < 0) {
        if (errno == EINTR) continue;
        s.last_error = DosError(errno, false);
        break;
      }
      s.buffer_pos = 0;
      s.buffer_count = static_cast<std::size_t>(got);
      if (got == 0) break;
    }
    const std::size_t take = std::min(n - done, s.buffer_count - s.buffer_pos);
    std::copy_n(s.buffer.begin() + static_cast<std::ptrdiff_t>(s.buffer_pos), take, out + done);
    s.buffer_pos += take;
    done += take;
  }
  return done;
}

std::string FileSlots::ReadString(int slot, int n) {
  Slot* s = Find(slot);
  if (s == nullptr || n <= 0) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  out.resize(Read(*s, reinterpret_cast<std::uint8_t*>(out.data()), out.size()));
  return out;
}

int FileSlots::ReadBlock(int slot, std::span<std::uint8_t> buffer, int n) {
  Slot* s = Find(slot);
  if (s == nullptr || n <= 0) return 0;
  if (s->flags & kText) {
    s->last_error = 1;
    return 0;
  }
  const std::size_t want = std::min(buffer.size(), static_cast<std::size_t>(n));
  return static_cast<int>(Read(*s, buffer.data(), want));
}

long long FileSlots::FileSize(int slot) {
  Slot* s = Find(slot);
  if (s == nullptr) return 0;
  struct stat st {};
  if (::fstat(s->handle, &st) != 0) {
    s->last_error = DosError(errno, false);
    return 0;
  }
  s->last_error = 0;
  return static_cast<long long>(st.st_size);
}

void FileSlots::Seek(int slot, long long position) {
  Slot* s = Find(slot);
  if (s == nullptr) return;
  // The handle's offset runs ahead of the bytes handed out, so bytes left in the buffer would be
  // served as if they stood at the new position.
  s->buffer_pos = s->buffer_count = 0;
  if (position < 1) {
    s->last_error = 1;
    return;
  }
  s->last_error = ::lseek(s->handle, static_cast<off_t>(position - 1), SEEK_SET) < 0 ? DosError(errno, false) : 0;
}

int FileSlots::LastError(int slot) const {
  if (slot < 1 || slot > kSlots) return 6;
  const Slot& s = slots_[static_cast<std::size_t>(slot - 1)];
  return s.handle < 0 ? 6 : s.last_error;
}

void FileSlots::Close(int slot) {
  Slot* s = Find(slot);
  if (s == nullptr) return;
  ::close(s->handle);
  *s = Slot{};
}

void FileSlots::CloseAll() {
  // Close passes over free slots, so this may run again from the destructor.
  for (int i = 1; i <= kSlots; ++i) Close(i);
}

}  // namespace korvanda::graphics
