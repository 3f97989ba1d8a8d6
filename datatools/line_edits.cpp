/*
 * Cuts a text into lines that remember their line ends, and turns an edit list into new bytes or a
 * unified diff. SplitLines returns views into the caller's bytes, which must outlive them, while
 * the edit list keeps its own copies. Bytes and Diff walk the same list in file order and leave it
 * unchanged.
 */
#include "datatools/line_edits.h"

#include <algorithm>

#include "machine/textfile.h"

namespace korvanda::datatools {

SplitText SplitLines(std::string_view bytes) {
  SplitText out;
  const std::string_view text = machine::TextBeforeCtrlZ(bytes);
  out.tail = bytes.substr(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = pos;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    std::size_t next = end;
    // CR LF is taken as one end, and so is a lone CR or LF. A text that ends in a line end gives
    // no empty line after it.
    if (next < text.size()) next += (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n') ? 2U : 1U;
    out.lines.push_back({text.substr(pos, end - pos), text.substr(end, next - end)});
    if (out.line_end.empty() && next > end) out.line_end = std::string(text.substr(end, next - end));
    pos = next;
  }
  if (out.line_end.empty()) out.line_end = "\r\n";
  return out;
}

void EditList::EndLastLine(const std::string& end) {
  for (auto it = edits_.rbegin(); it != edits_.rend(); ++it) {
    if (it->kind == Edit::Kind::Remove) continue;
    if (it->end.empty()) {
      if (it->kind == Edit::Kind::Keep) {
        // Shown as the old line replaced by the same text with a line end.
        Edit added{Edit::Kind::Add, it->text, end};
        it->kind = Edit::Kind::Remove;
        // The push may move the list's storage and leave the iterator dangling, so it must not be
        // used after this; the return below ends the loop.
        edits_.push_back(added);
      } else {
        it->end = end;
      }
    }
    return;
  }
}

bool EditList::Changes() const {
  return std::any_of(edits_.begin(), edits_.end(), [](const Edit& e) { return e.kind != Edit::Kind::Keep; });
}

std::string EditList::Bytes(std::string_view tail) const {
  std::string out;
  std::size_t size = tail.size();
  for (const Edit& e : edits_) size += e.text.size() + e.end.size();
  out.reserve(size);
  for (const Edit& e : edits_) {
    if (e.kind == Edit::Kind::Remove) continue;
    out += e.text;
    out += e.end;
  }
  out += tail;
  return out;
}

std::string EditList::Diff(std::string_view name) const {
  constexpr std::size_t kContext = 3;
  const std::size_t n = edits_.size();
  std::string out;
  std::size_t i = 0;
  // Old and new line numbers (from 1) of edit i.
  std::size_t old_line = 1, new_line = 1;
  const auto line_of = [](const Edit& e) {
    std::string s = (e.kind == Edit::Kind::Keep ? " " : e.kind == Edit::Kind::Remove ? "-" : "+") + e.text + "\n";
    if (e.end.empty()) s += "\\ No newline at end of file\n";
    return s;
  };
  while (i < n) {
    // The next change.
    std::size_t c = i;
    std::size_t o = old_line, w = new_line;
    while (c < n && edits_[c].kind == Edit::Kind::Keep) {
      ++c;
      ++o;
      ++w;
    }
    if (c == n) break;
    // With the change at index 5 and i at 0, start is 2 and the old line number goes back from 6
    // to 3.
    std::size_t start = c >= kContext ? std::max(i, c - kContext) : i;
    o -= c - start;
    w -= c - start;
    // The hunk runs on while the gap to the next change is short.
    std::size_t end = c;
    std::size_t keeps = 0;
    // Six kept lines between two changes keep them in one hunk. A seventh ends the loop, and the
    // trim below then cuts the trailing seven to three.
    while (end < n && keeps <= 2 * kContext) {
      keeps = edits_[end].kind == Edit::Kind::Keep ? keeps + 1 : 0;
      ++end;
    }
    std::size_t trailing = 0;
    while (trailing < end - c && edits_[end - 1 - trailing].kind == Edit::Kind::Keep) ++trailing;
    if (trailing > kContext) end -= trailing - kContext;
    std::size_t old_count = 0, new_count = 0;
    std::string body;
    for (std::size_t k = start; k < end; ++k) {
      const Edit& e = edits_[k];
      if (e.kind != Edit::Kind::Add) ++old_count;
      if (e.kind != Edit::Kind::Remove) ++new_count;
      body += line_of(e);
    }
    if (out.empty()) out = "--- " + std::string(name) + "\n+++ " + std::string(name) + "\n";
    // A side without lines names the line before it: two lines added to an empty file give -0,0
    // +1,2.
    out += "@@ -" + std::to_string(old_count ? o : o - 1) + "," + std::to_string(old_count) + " +" +
           std::to_string(new_count ? w : w - 1) + "," + std::to_string(new_count) + " @@\n" + body;
    old_line = o + old_count;
    new_line = w + new_count;
    i = end;
  }
  return out;
}

}  // namespace korvanda::datatools
