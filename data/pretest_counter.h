// The count table, one pre-test item at a time: the machine, ball set and
// date carried from item to item; each pre-test drawing counted at its
// kind, and each ball-set day's winning drawing looked up by its date.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "data/count_table.h"
#include "data/pretest_scan.h"
#include "data/usual_day.h"
#include "data/winning_dates.h"

namespace korvanda::data {

// For a ball-set day's date, the numbers of its winning drawing (null:
// none), from WINUMS.DTA's date index. The index is asked for when the
// first day needs it, and again after a failure to make it, which each
// look-up then raises; once it is there a look-up is a call inline.
class DateLookup {
 public:
  explicit DateLookup(std::function<WinningDateIndex&()> index) : index_of_(std::move(index)) {}

  const FirstFive* Find(std::string_view date) { return Index().Find(date); }
  // The same for a date of digits "DD/DD/DD" at p, as a usual day has it.
  const FirstFive* FindDigits(const char* p) { return Index().FindDigits(p); }

 private:
  WinningDateIndex& Index() {
    if (index_ == nullptr) index_ = &index_of_();
    return *index_;
  }

  std::function<WinningDateIndex&()> index_of_;
  WinningDateIndex* index_ = nullptr;
};

class PretestCounter {
 public:
  // What one item leaves for the next.
  struct Carried {
    int machine = 1;
    int set = 7;  // G until a ball-set item names one
    std::array<char, 8> date{};
    std::uint8_t date_size = 0;  // 0: no date seen yet
    int month = 0;               // a date item waits for its year item
    std::array<char, 2> day{'0', '0'};
    std::string_view Date() const { return {date.data(), date_size}; }
    bool operator==(const Carried&) const = default;
  };

  // A ball-set day whose winning drawing is looked up later.
  struct Day {
    std::array<char, 8> date{};
    std::uint8_t size = 0;
    std::uint8_t machine = 0;
    std::uint8_t set = 0;
    std::string_view Date() const { return {date.data(), size}; }
  };

  // Counts into the table, looking each ball-set day up at once.
  PretestCounter(DrawingCountTable& table, DateLookup lookup) : table_(&table), lookup_(std::move(lookup)) {}
  // Counts into a chunk's counts and keeps its ball-set days in days().
  explicit PretestCounter(ChunkCounts& chunk) : chunk_(&chunk) {}

  // Hears each drawing as it is counted, with the date, machine and set it
  // is counted under (a list of the drawings, not only their counts).
  using Listener = std::function<void(const Carried&, int kind, const FirstFive&)>;
  void Listen(Listener listener) { listener_ = std::move(listener); }

  // True when the item ends a pass of the reading loop (a date item's pass
  // goes on with the next item, its year item). emit false: only what is
  // carried follows the items.
  bool Item(std::string_view item, const Marks& m, bool emit = true);

  // A plain pre-test line needs no more than Plain, unless it is the year
  // item of a date item before it.
  bool TakesPlain() const { return c_.month == 0; }
  // Counts a plain line (which ends a pass); only when TakesPlain.
  void Plain(const PlainLine& line, bool emit = true) {
    if (emit && c_.date_size != 0) Count(line.numbers, line.kind);
  }

  // A usual day (only when TakesPlain): its date, machine and set carried,
  // then its winning drawing and pre-test lines counted. All it carries is
  // set before anything is counted, so a count that fails leaves it right.
  void TakeDay(const UsualDay& day, bool emit = true) {
    c_.date = day.date;
    c_.date_size = 8;
    c_.day = {day.date[3], day.date[4]};  // as its date item leaves it
    c_.machine = day.machine - '0';
    c_.set = day.set - 'A' + 1;
    date_fresh_ = machine_fresh_ = set_fresh_ = true;
    if (!emit) return;
    BallSetDay(true);
    // The machine and set held aside, so the table's group for them is
    // worked out once for the day's lines, not once a line.
    const int machine = c_.machine;
    const int set = c_.set;
    const auto count_lines = [&](auto& counts) {
      for (std::size_t i = 0; i < day.lines; ++i) {
        counts.AddDrawing(machine, set, day.kinds[i], day.numbers[i].numbers.data(), day.numbers[i].count);
      }
    };
    if (listener_) {
      for (std::size_t i = 0; i < day.lines; ++i) listener_(c_, day.kinds[i], day.numbers[i]);
    }
    if (chunk_ != nullptr) {
      count_lines(*chunk_);
    } else {
      count_lines(*table_);
    }
  }

  // A date item last in the file: its year item is read past the end.
  void Finish() const;

  // For a load in chunks: what is carried, and whether every part of it has
  // been set afresh since the counter began.
  const Carried& carried() const { return c_; }
  void set_carried(const Carried& c) { c_ = c; }
  bool fresh() const { return machine_fresh_ && set_fresh_ && date_fresh_ && c_.month == 0; }
  std::vector<Day>& days() { return days_; }

 private:
  void Count(const FirstFive& f, int kind) {
    if (listener_) listener_(c_, kind, f);
    if (chunk_ != nullptr) {
      chunk_->AddDrawing(c_.machine, c_.set, kind, f.numbers.data(), f.count);
    } else {
      table_->AddDrawing(c_.machine, c_.set, kind, f.numbers.data(), f.count);
    }
  }
  // The day's winning drawing counted, or the day kept for later; a usual
  // day's date is of digits.
  void BallSetDay(bool digit_date = false);

  DrawingCountTable* table_ = nullptr;
  ChunkCounts* chunk_ = nullptr;
  std::optional<DateLookup> lookup_;  // none: the days are kept in days_
  std::vector<Day> days_;
  Listener listener_;
  Carried c_;
  bool machine_fresh_ = false;
  bool set_fresh_ = false;
  bool date_fresh_ = false;
};

}  // namespace korvanda::data
