// Text files as the program reads and writes them. A file's text ends at its
// first Ctrl-Z; lines end at CR LF, LF or CR. The data files are read as
// items (a comma or a line end ends one, blanks around it are dropped, a
// leading double quote runs to the next one); the notice and the viewer read
// whole lines. Derived files are written with CR LF and replaced atomically.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/failure.h"
#include "platform/files.h"

namespace korvanda::platform {

// Reading when nothing is left has no class of its own: the last row.
inline constexpr ErrorClass kReadPastEnd = ErrorClass::Other;

inline constexpr char kCtrlZ = 26;

// The part of bytes before the first Ctrl-Z.
std::string_view TextBeforeCtrlZ(std::string_view bytes);

// The file's text up to its first Ctrl-Z. Missing: 53.
std::string ReadText(const FileSystem& files, std::string_view name);

// Items of a text, in order. The views point into the text given, which must
// outlive the reader.
class ItemReader {
 public:
  explicit ItemReader(std::string_view text) : text_(TextBeforeCtrlZ(text)) {}

  // True when no character is left: the readers test this before each item.
  bool AtEnd() const { return pos_ >= text_.size(); }

  // The next item with its terminator (comma or line end) consumed.
  // Unquoted: leading and trailing blanks dropped. Quoted: the characters
  // between the quotes, unchanged; a quote left open ends with its line; what
  // follows the closing quote up to the terminator is dropped.
  // At the end: Failure(kReadPastEnd).
  std::string_view Next();

 private:
  void SkipTerminator();

  std::string_view text_;
  std::size_t pos_ = 0;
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

}  // namespace korvanda::platform
