// BALL_SET.DTA, one pre-test item at a time: the current key (ball-set
// letters in front of the machine digit) and, for each pre-test item, a line
// of the key and the item's number characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "data/pretest_scan.h"

namespace korvanda::data {

// Every digit and point kept, every dash and blank turned into one blank,
// everything else dropped; appended to out.
void AppendNumberChars(std::string_view text, std::string& out);

// The file never holds a dash: the lines are built with the dashes of plain
// items copied as they are, and turned into blanks here, a block at a time.
void BlanksForDashes(char* bytes, std::size_t size);

class BallSetBuilder {
 public:
  // A key longer than this keeps its first letters and its last character,
  // so a file of ball-set items without machine items cannot blow up.
  static constexpr std::size_t kKeyMax = 80;

  // emit false: the key follows the items, and no line is kept.
  void Item(std::string_view item, const Marks& m, bool emit = true) {
    if (item.empty()) return;
    if (m.numbers_at != 0) {
      if (emit) AppendPlain(item.substr(m.numbers_at));
      return;
    }
    OtherItem(item, m, emit);
  }

  void Plain(const PlainLine& line, bool emit = true) {
    if (emit) AppendPlain(line.item.substr(line.numbers_at));
  }

  // The lines so far, dashes still in them; taken by the caller.
  std::string& lines() { return lines_; }

  // For a load in pieces: the key carried to the next item, and whether a
  // machine item has set it afresh since the builder began.
  const std::string& key() const { return key_; }
  void set_key(const std::string& key) { key_ = key; }
  bool key_fresh() const { return key_fresh_; }

 private:
  void OtherItem(std::string_view item, const Marks& m, bool emit);
  // The line of a plain pre-test item from its numbers: every head keeps two
  // blanks (the one after its first word and the dash of PRE-TEST).
  void AppendPlain(std::string_view numbers);

  std::string lines_;
  std::string key_;
  bool key_fresh_ = false;
};

}  // namespace korvanda::data
