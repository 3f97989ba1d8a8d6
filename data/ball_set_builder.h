// BALL_SET.DTA, one pre-test item at a time: the current key (ball-set
// letters in front of the machine digit) and, for each pre-test item, a line
// of the key and the item's number characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "data/pretest_scan.h"
#include "data/usual_day.h"

namespace korvanda::data {

// Every digit and point kept, every dash and blank turned into one blank,
// everything else dropped; written at p (at most text's size), the end of
// what it wrote returned.
char* PutNumberChars(std::string_view text, char* p);

class BallSetBuilder {
 public:
  // Names the rules the lines are made by: a change to what any text gives
  // must change it, so that a BALL_SET.DTA recorded as current by an older
  // program is made again.
  static constexpr std::string_view kLinesVersion = "BALL_SET.DTA lines 1";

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

  // A usual day: its machine and ball set make the key, and each pre-test
  // line gives a line.
  void TakeDay(const UsualDay& day, bool emit = true);

  // The lines so far, and their end: the buffer stays for the next lines.
  std::string_view Lines() const { return {lines_.data(), used_}; }
  void ClearLines() { used_ = 0; }
  // A fresh start for the next chunk of a load, with the buffer kept.
  void Reset() {
    used_ = 0;
    key_.clear();
    key_fresh_ = false;
  }

  // For a load in chunks: the key carried to the next item, and whether a
  // machine item has set it afresh since the builder began.
  const std::string& key() const { return key_; }
  void set_key(const std::string& key) { key_ = key; }
  bool key_fresh() const { return key_fresh_; }

 private:
  void OtherItem(std::string_view item, const Marks& m, bool emit);
  // The line of a plain pre-test item from its numbers, dashes made blanks:
  // every head keeps two blanks (the one after its first word and the dash
  // of PRE-TEST).
  void AppendPlain(std::string_view numbers);

  // lines_ is written a few KB ahead of its first used_ bytes, so a line
  // costs no resize of the string, only a copy; its size only grows. Inline:
  // it runs for every line.
  char* Room(std::size_t bytes) {
    constexpr std::size_t kAhead = 4096;
    if (lines_.size() - used_ < bytes) lines_.resize(used_ + bytes + kAhead);
    char* p = lines_.data() + used_;
    used_ += bytes;
    return p;
  }

  std::string lines_;
  std::size_t used_ = 0;
  std::string key_;
  bool key_fresh_ = false;
};

}  // namespace korvanda::data
