// A file as its lines, and a change to it as kept, removed and added lines:
// the new bytes and the unified diff both come from the same edit list, so
// what --dry-run shows is what the real run writes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvanda::datatools {

struct TextLine {
  std::string_view text;  // without its line end
  std::string_view end;   // "\r\n", "\n", "\r" or empty for a last line without one
};

struct SplitText {
  std::vector<TextLine> lines;
  std::string_view tail;  // from a Ctrl-Z on: kept as it is
  std::string line_end;   // the file's style: the first line end found, else CR LF
};

SplitText SplitLines(std::string_view bytes);

struct Edit {
  enum class Kind { Keep, Remove, Add };
  Kind kind = Kind::Keep;
  std::string text;
  std::string end;
};

class EditList {
 public:
  void Keep(const TextLine& line) {
    edits_.push_back({Edit::Kind::Keep, std::string(line.text), std::string(line.end)});
  }
  void Remove(const TextLine& line) {
    edits_.push_back({Edit::Kind::Remove, std::string(line.text), std::string(line.end)});
  }
  void Add(std::string text, std::string end) { edits_.push_back({Edit::Kind::Add, std::move(text), std::move(end)}); }
  // A kept last line that had no line end gets one, so a line can follow it.
  void EndLastLine(const std::string& end);

  bool Changes() const;
  // The new file's bytes, tail added.
  std::string Bytes(std::string_view tail) const;
  // A unified diff with three lines of context; empty when nothing changes.
  std::string Diff(std::string_view name) const;

 private:
  std::vector<Edit> edits_;
};

}  // namespace korvanda::datatools
