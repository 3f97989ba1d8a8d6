#include "platform/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace korvanda::platform {

namespace {

// Characters that end an unquoted item, and a quoted one.
constexpr std::array<bool, 256> StopTable(const char* stops) {
  std::array<bool, 256> t{};
  for (const char* p = stops; *p != '\0'; ++p) t[static_cast<unsigned char>(*p)] = true;
  return t;
}
constexpr std::array<bool, 256> kItemStop = StopTable(",\r\n");
constexpr std::array<bool, 256> kQuoteStop = StopTable("\"\r\n");

std::size_t FindStop(std::string_view text, std::size_t pos, const std::array<bool, 256>& stops) {
  const std::size_t n = text.size();
  while (pos < n && !stops[static_cast<unsigned char>(text[pos])]) ++pos;
  return pos;
}

[[noreturn]] void ThrowPastEnd() { throw Failure(kReadPastEnd, "input past end of file"); }

}  // namespace

std::string_view TextBeforeCtrlZ(std::string_view bytes) {
  const void* z = std::memchr(bytes.data(), kCtrlZ, bytes.size());
  if (z == nullptr) return bytes;
  return bytes.substr(0, static_cast<std::size_t>(static_cast<const char*>(z) - bytes.data()));
}

namespace {

// The whole file, read in one piece into a buffer of its size: the data
// files run to megabytes and are read at every start.
std::string ReadBytes(const FileSystem& files, std::string_view name) {
  const auto path = files.Find(name);
  if (!path) throw Failure(ErrorClass::FileNotFound, std::string(name) + ": file not found");
  const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) ThrowFileError(errno, std::string(name));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) ThrowFileError(errno, std::string(name));
  if (!S_ISREG(st.st_mode)) ThrowFileError(S_ISDIR(st.st_mode) ? EISDIR : EINVAL, std::string(name));
  std::string bytes;
  bytes.resize(static_cast<std::size_t>(st.st_size) + 1);  // one more: a file that grew shows as not at its end
  std::size_t have = 0;
  for (;;) {
    if (have == bytes.size()) bytes.resize(bytes.size() * 2);
    const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowFileError(errno, std::string(name));
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  bytes.resize(have);
  return bytes;
}

}  // namespace

std::string ReadText(const FileSystem& files, std::string_view name) {
  std::string bytes = ReadBytes(files, name);
  bytes.resize(TextBeforeCtrlZ(bytes).size());
  return bytes;
}

void ItemReader::SkipTerminator() {
  if (pos_ >= text_.size()) return;
  const char c = text_[pos_];
  if (c == ',' || c == '\n') {
    ++pos_;
  } else if (c == '\r') {
    ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  }
}

std::string_view ItemReader::Next() {
  if (AtEnd()) ThrowPastEnd();
  const std::size_t n = text_.size();
  while (pos_ < n && text_[pos_] == ' ') ++pos_;
  if (pos_ >= n) return {};
  if (text_[pos_] == '"') {
    const std::size_t start = pos_ + 1;
    const std::size_t close = FindStop(text_, start, kQuoteStop);
    const std::string_view item = text_.substr(start, close - start);
    pos_ = close;
    if (close < n && text_[close] == '"') pos_ = FindStop(text_, close + 1, kItemStop);
    SkipTerminator();
    return item;
  }
  const std::size_t start = pos_;
  const std::size_t stop = FindStop(text_, start, kItemStop);
  std::size_t end = stop;
  while (end > start && text_[end - 1] == ' ') --end;
  pos_ = stop;
  SkipTerminator();
  return text_.substr(start, end - start);
}

std::string_view LineReader::Next() {
  if (AtEnd()) ThrowPastEnd();
  const std::size_t n = text_.size();
  const std::size_t start = pos_;
  while (pos_ < n && text_[pos_] != '\r' && text_[pos_] != '\n') ++pos_;
  const std::string_view line = text_.substr(start, pos_ - start);
  if (pos_ < n) {
    if (text_[pos_] == '\r' && pos_ + 1 < n && text_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
  }
  return line;
}

void WriteDerived(const FileSystem& files, std::string_view name, std::string_view bytes) {
  if (const auto path = files.Find(name)) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(*path, ec) && std::filesystem::file_size(*path, ec) == bytes.size() && !ec) {
      try {
        if (ReadBytes(files, name) == bytes) return;
      } catch (const Failure&) {
        // Unreadable: replace it.
      }
    }
  }
  files.WriteAtomic(name, bytes);
}

std::vector<std::string> ReadLines(const FileSystem& files, std::string_view name) {
  const std::string text = ReadText(files, name);
  std::vector<std::string> lines;
  LineReader reader(text);
  while (!reader.AtEnd()) lines.emplace_back(reader.Next());
  return lines;
}

}  // namespace korvanda::platform
