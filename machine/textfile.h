// Text files as the program reads and writes them. A file's text ends at its
// first Ctrl-Z; lines end at CR LF, LF or CR. The data files are read as
// items (a comma or a line end ends one, blanks around it are dropped, a
// leading double quote runs to the next one); the notice and the viewer read
// whole lines. Derived files are written with CR LF and replaced atomically.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "machine/failure.h"
#include "machine/files.h"

namespace korvanda::machine {

// Reading when nothing is left has no class of its own: the last row.
inline constexpr ErrorClass kReadPastEnd = ErrorClass::Other;

inline constexpr char kCtrlZ = 26;

// The first Ctrl-Z in [p, p + n), or null.
const char* FindCtrlZ(const char* p, std::size_t n);

// The part of bytes before the first Ctrl-Z.
std::string_view TextBeforeCtrlZ(std::string_view bytes);

// The file's text up to its first Ctrl-Z. Missing: 53.
std::string ReadText(const FileSystem& files, std::string_view name);

// Items of a text, in order. The views point into the text given, which must
// outlive the reader.
class ItemReader {
 public:
  explicit ItemReader(std::string_view text);
  // Of a text already cut at its Ctrl-Z: not searched for one again.
  static ItemReader WithoutCtrlZ(std::string_view text);

  // True when no character is left: the readers test this before each item.
  bool AtEnd() const { return pos_ >= end_; }

  // The next item with its terminator (comma or line end) consumed.
  // Unquoted: leading and trailing blanks dropped. Quoted: the characters
  // between the quotes, unchanged; a quote left open ends with its line; what
  // follows the closing quote up to the terminator is dropped.
  // At the end: Failure(kReadPastEnd).
  std::string_view Next();

  // Where the next item begins. The text from here on, read by a reader of
  // its own, gives the items this one has left.
  const char* position() const { return pos_; }
  // The bytes from position() on.
  std::string_view rest() const { return {pos_, static_cast<std::size_t>(end_ - pos_)}; }
  // Goes past n bytes from position() that the caller has read as items itself.
  void Skip(std::size_t n) { pos_ += n; }

 private:
  const char* pos_ = nullptr;
  const char* end_ = nullptr;
};

// The items of a file or a text read a block at a time: the same items as
// ItemReader on the whole text, without the whole text in memory. A view
// stays valid until the next call. prepare, when given, may change the bytes
// in place before they are cut into items.
class BlockItemReader {
 public:
  using Prepare = std::function<void(char* bytes, std::size_t size)>;
  // Fills buf with up to max bytes of the text; 0 at its end.
  using Source = std::function<std::size_t(char* buf, std::size_t max)>;
  static constexpr std::size_t kBlockBytes = 64 * 1024;

  explicit BlockItemReader(Source source, Prepare prepare = {}, std::size_t block_bytes = kBlockBytes);

  // The file must outlive the reader.
  explicit BlockItemReader(InputFile& file, Prepare prepare = {}, std::size_t block_bytes = kBlockBytes);
  explicit BlockItemReader(std::string_view text, Prepare prepare = {}, std::size_t block_bytes = kBlockBytes);

  bool AtEnd() { return items_.AtEnd() && !Refill(); }
  // At the end: Failure(kReadPastEnd).
  std::string_view Next();

  // The whole lines held from the next item on, valid once AtEnd has said
  // false; and a skip past bytes of them that the caller has read as items
  // itself.
  std::string_view rest() const { return items_.rest(); }
  void Skip(std::size_t n) { items_.Skip(n); }

  // How many bytes of the text come before the next item; valid once AtEnd
  // has said false.
  std::size_t offset() const { return front_ + static_cast<std::size_t>(items_.position() - buf_.get()); }

 private:
  // Reads on until whole lines are held; false at the end of the text.
  bool Refill();

  Source source_;
  Prepare prepare_;
  std::size_t capacity_ = 0;
  std::unique_ptr<char[]> buf_;
  std::size_t front_ = 0;  // the offset in the text of buf_[0]
  std::size_t held_ = 0;   // bytes in buf_
  std::size_t cut_ = 0;    // buf_ up to here holds whole lines, given to items_
  bool ended_ = false;     // the source is used up or a Ctrl-Z was read
  ItemReader items_{std::string_view{}};
};

// Whole lines of a text, without their line ends.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(TextBeforeCtrlZ(text)) {}

  bool AtEnd() const { return pos_ >= text_.size(); }
  // At the end: Failure(kReadPastEnd).
  std::string_view Next();

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// Every line of a file (none for an empty one). Missing: 53.
std::vector<std::string> ReadLines(const FileSystem& files, std::string_view name);

// Replaces a derived file with bytes, unless it already holds exactly them:
// the same file either way, without the cost of writing it to disk again.
void WriteDerived(const FileSystem& files, std::string_view name, std::string_view bytes);

// Collects the lines of a derived file; Commit replaces the file whole, so a
// failure before it leaves the previous file as it was.
class TextWriter {
 public:
  void Reserve(std::size_t bytes) { bytes_.reserve(bytes); }
  // The line and CR LF.
  void Line(std::string_view line) {
    bytes_.append(line);
    bytes_.append("\r\n");
  }
  // Builds a line in pieces; EndLine adds the CR LF.
  void Append(std::string_view text) { bytes_.append(text); }
  void EndLine() { bytes_.append("\r\n"); }

  const std::string& bytes() const { return bytes_; }
  void Commit(const FileSystem& files, std::string_view name) const { WriteDerived(files, name, bytes_); }

 private:
  std::string bytes_;
};

}  // namespace korvanda::machine
