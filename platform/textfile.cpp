/*
 * Turns raw bytes into text, then cuts it into items or lines that are handed out as views without
 * copying. Text can come whole, from a file or a caller's view, or in blocks through Refill, which
 * passes an ItemReader one run of whole lines at a time. A Ctrl-Z ends the text on either path.
 * The readers keep just a position, so a caller tests AtEnd before each Next, and the bytes behind
 * a view must stay in place while it is used.
 */
#include "platform/textfile.h"

#include <algorithm>
#include <cstring>

namespace korvanda::platform {

namespace {

[[noreturn]] void ThrowPastEnd() { throw Failure(kReadPastEnd, "input past end of file"); }

}  // namespace

std::string_view TextBeforeCtrlZ(std::string_view bytes) {
  // An empty view may hold a null pointer, which memchr must not be given.
  if (bytes.empty()) return bytes;
  const void* z = std::memchr(bytes.data(), kCtrlZ, bytes.size());
  if (z == nullptr) return bytes;
  return bytes.substr(0, static_cast<std::size_t>(static_cast<const char*>(z) - bytes.data()));
}

namespace {

// The whole file, read in one piece into a buffer of its size.
std::string ReadBytes(const FileSystem& files, std::string_view name) {
  InputFile file(files, name);
  std::string bytes;
  bytes.resize(file.size() + 1);  // one more: a file that grew shows as not at its end
  std::size_t have = 0;
  for (;;) {
    // With no room left, a read of zero bytes would look like the end of the file.
    if (have == bytes.size()) bytes.resize(bytes.size() * 2);
    const std::size_t n = file.Read(bytes.data() + have, bytes.size() - have);
    if (n == 0) break;
    have += n;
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

ItemReader::ItemReader(std::string_view text) {
  const std::string_view t = TextBeforeCtrlZ(text);
  pos_ = t.data();
  end_ = t.data() + t.size();
  // Each cached position holds until pos_ passes it, so short items do not cause repeated scans of
  // a long text.
  next_comma_ = Find(pos_, ',');
  next_cr_ = Find(pos_, '\r');
  next_lf_ = Find(pos_, '\n');
}

// Returns end_ when c is absent, so results can be compared without a null test.
const char* ItemReader::Find(const char* from, char c) const {
  if (from >= end_) return end_;
  const void* at = std::memchr(from, c, static_cast<std::size_t>(end_ - from));
  return at == nullptr ? end_ : static_cast<const char*>(at);
}

std::string_view ItemReader::Next() {
  if (AtEnd()) ThrowPastEnd();
  while (pos_ < end_ && *pos_ == ' ') ++pos_;
  // Blanks at the very end of the text still count as one empty item.
  if (pos_ == end_) return {};
  if (next_cr_ < pos_) next_cr_ = Find(pos_, '\r');
  if (next_lf_ < pos_) next_lf_ = Find(pos_, '\n');
  if (next_comma_ < pos_) next_comma_ = Find(pos_, ',');
  const char* const line_end = std::min(next_cr_, next_lf_);
  const char* const comma = next_comma_ < line_end ? next_comma_ : line_end;
  std::string_view item;
  if (*pos_ == '"') {
    const char* const start = pos_ + 1;
    const void* q = std::memchr(start, '"', static_cast<std::size_t>(line_end - start));
    const char* const close = q == nullptr ? line_end : static_cast<const char*>(q);
    item = std::string_view(start, static_cast<std::size_t>(close - start));
    // What follows the closing quote up to the terminator is dropped.
    if (close == line_end) {
      pos_ = line_end;
    } else {
      // The cached comma may lie inside the quotes. For "a,b" x,c it is at offset 2 and the
      // closing quote at 4, so the search restarts at 5 and finds the comma at 7.
      if (next_comma_ <= close) next_comma_ = Find(close + 1, ',');
      pos_ = next_comma_ < line_end ? next_comma_ : line_end;
    }
  } else {
    const char* end = comma;
    while (end > pos_ && end[-1] == ' ') --end;
    item = std::string_view(pos_, static_cast<std::size_t>(end - pos_));
    pos_ = comma;
  }
  // The terminator: a comma, LF, CR or CR LF.
  if (pos_ < end_) {
    if (*pos_ == '\r' && pos_ + 1 < end_ && pos_[1] == '\n') ++pos_;
    ++pos_;
  }
  return item;
}

// At least one byte, as a capacity of zero could never grow by doubling.
BlockItemReader::BlockItemReader(Source source, Prepare prepare, std::size_t block_bytes)
    : source_(std::move(source)),
      prepare_(std::move(prepare)),
      capacity_(std::max<std::size_t>(block_bytes, 1)),
      buf_(new char[capacity_]) {}

// The source keeps a reference to file, which must outlive the reader.
BlockItemReader::BlockItemReader(InputFile& file, Prepare prepare, std::size_t block_bytes)
    : BlockItemReader([&file](char* buf, std::size_t max) { return file.Read(buf, max); }, std::move(prepare),
                      block_bytes) {}

BlockItemReader::BlockItemReader(std::string_view text, Prepare prepare, std::size_t block_bytes)
    : BlockItemReader(
          [text](char* buf, std::size_t max) mutable {
            const std::size_t n = std::min(max, text.size());
            if (n > 0) std::memcpy(buf, text.data(), n);
            text.remove_prefix(n);
            return n;
          },
          std::move(prepare), block_bytes) {}

// The item points into buf_, whose bytes Refill moves or replaces, so copy what must outlast the
// block.
std::string_view BlockItemReader::Next() {
  if (AtEnd()) ThrowPastEnd();
  return items_.Next();
}

// Loads the next whole lines into items_, false when none are left. With a capacity of 8 and
// "ab\r\ncd,e" read, cut_ becomes 4: items_ gets "ab\r\n", and "cd,e" moves to the front on the
// next call.
bool BlockItemReader::Refill() {
  while (!ended_) {
    // The start of a line not yet whole moves to the front.
    std::memmove(buf_.get(), buf_.get() + cut_, held_ - cut_);
    front_ += cut_;
    held_ -= cut_;
    cut_ = 0;
    if (held_ == capacity_) {
      // A line longer than the buffer.
      std::unique_ptr<char[]> bigger(new char[capacity_ * 2]);
      std::memcpy(bigger.get(), buf_.get(), held_);
      buf_ = std::move(bigger);
      capacity_ *= 2;
    }
    char* fresh = buf_.get() + held_;
    std::size_t n = source_(fresh, capacity_ - held_);
    if (n == 0) ended_ = true;
    if (const void* z = std::memchr(fresh, kCtrlZ, n)) {
      n = static_cast<std::size_t>(static_cast<const char*>(z) - fresh);
      ended_ = true;
    }
    // Runs on new bytes only, so none is prepared twice; a chunk may start or stop in the middle
    // of an item.
    if (prepare_ && n > 0) prepare_(fresh, n);
    const std::size_t old_held = held_;
    held_ += n;
    // Nothing more can follow, so a last line without a line end, or a final CR, is released too.
    if (ended_) {
      cut_ = held_;
    } else {
      // After the last line end, but not after a CR that may be the first
      // half of a CR LF. Only the new bytes, and a CR just before them, can
      // hold it: the part line kept had none.
      const std::size_t from = old_held > 0 ? old_held - 1 : 0;
      for (std::size_t i = held_; i > from; --i) {
        const char c = buf_[i - 1];
        if (c == '\n' || (c == '\r' && i < held_)) {
          cut_ = i;
          break;
        }
      }
    }
    if (cut_ > 0) {
      items_ = ItemReader(std::string_view(buf_.get(), cut_));
      return true;
    }
  }
  return false;
}

// An empty line gives an empty view, but a line end closing the text adds no further line:
// "a\r\n\r\nb\r\n" gives "a", "" and "b".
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
  DerivedFile file(files, name);
  file.Append(bytes);
  file.Commit();
}

std::vector<std::string> ReadLines(const FileSystem& files, std::string_view name) {
  const std::string text = ReadText(files, name);
  std::vector<std::string> lines;
  // The views point into the local text, so each line is copied into its own string.
  LineReader reader(text);
  while (!reader.AtEnd()) lines.emplace_back(reader.Next());
  return lines;
}

}  // namespace korvanda::platform
