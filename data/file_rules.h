// The two data files' words and reading rules, once. Drova.TXT: an item
// whose third character is a slash is a drawing, its date the first eight
// characters and its numbers the rest; reading stops at the item holding
// the payoff marker. PreDrova.TXT, read as items in capitals: an item that
// holds a month name is a date, completed by the item after it (the year);
// an item that begins with the machine word names a machine, one that holds
// the set word a ball set, and one that holds the pre-test word and begins
// with a pre-test prefix a pre-test drawing.
//
// The program's fast readers keep their own inner loops over these words
// and are held equal to these rules by the tests; the tools read through
// DrawingEvents and PretestEvents.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "machine/textfile.h"

namespace korvanda::data::rules {

// Drova.TXT: reading stops at the item that holds it.
inline constexpr std::string_view kPayoffMarker = "payoff history";

// PreDrova.TXT, in capitals.
inline constexpr std::array<std::string_view, 13> kMonthNames = {
    "",     "JANUARY", "FEBRUARY",  "MARCH",   "APRIL",    "MAY",     "JUNE",
    "JULY", "AUGUST",  "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};  // by month 1-12
// The heads of a machine line and a ball-set line as the tools write them:
// the machine digit or the set letter follows.
inline constexpr char kMachineHeadText[] = "DRAWING MACHINE ";
inline constexpr char kBallSetHeadText[] = "BALL SET: ";
inline constexpr std::string_view kMachineWord{kMachineHeadText, sizeof kMachineHeadText - 2};
inline constexpr std::string_view kSetWord = "SET:";
inline constexpr std::string_view kPretestWord = "PRE-TEST";
inline constexpr std::string_view kBallSetHead = kBallSetHeadText;
inline constexpr std::string_view kBallSetName = kBallSetHead.substr(0, kBallSetHead.size() - 2);
// The pre-test names by kind 1-5; an item's kind is told by the first
// kPrefixSize characters of its name.
inline constexpr std::array<std::string_view, 6> kPretestNames = {"", "FIRST", "SECOND", "THIRD", "FOURTH", "FIFTH"};
inline constexpr std::size_t kPrefixSize = 3;
// Each pre-test line's head: its name, a blank, the pre-test word, a colon.
inline constexpr std::array<std::string_view, 6> kPretestHeads = {
    "", "FIRST PRE-TEST:", "SECOND PRE-TEST:", "THIRD PRE-TEST:", "FOURTH PRE-TEST:", "FIFTH PRE-TEST:"};
static_assert([] {
  for (std::size_t k = 1; k < kPretestHeads.size(); ++k) {
    const std::string_view h = kPretestHeads[k], name = kPretestNames[k];
    if (h.substr(0, name.size()) != name || h.substr(name.size() + 1, kPretestWord.size()) != kPretestWord)
      return false;
  }
  return kSetWord == kBallSetHead.substr(5, 4);
}());
// The machines and ball sets there are.
inline constexpr char kFirstMachine = '1', kLastMachine = '3';
inline constexpr char kFirstSet = 'A', kLastSet = 'I';

// The first month name in calendar order that the item holds: 1-12, 0 none.
int MonthIn(std::string_view item);
// Whether the item holds the word anywhere.
bool Holds(std::string_view item, std::string_view word);
// 1-5 for an item that begins with a pre-test prefix, 0 for any other.
int PretestKindOf(std::string_view item);
// A machine item: the item begins with the machine word.
inline bool IsMachineItem(std::string_view item) { return item.starts_with(kMachineWord); }
// The machine a machine item names: the last of 1, 2 and 3 whose first
// place in it is at 10 or later; 0 none (the machine before it is kept).
int MachineIn(std::string_view item);
// The ball set a set item names: its last character A-I as 1-9; 0 none
// (the set before it is kept).
int BallSetIn(std::string_view item);
// "MM/DD/YY" of a date item (trailing blanks removed) holding month, and
// the year item after it: the day from the item's last two characters when
// they read 10 to 99, else 0 and its last character; the year from the year
// item's third and fourth characters.
std::string DateOf(int month, std::string_view date_item, std::string_view year_item);
// The text a pre-test item's numbers are read from: after its first colon,
// or the whole item without one.
std::string_view PretestNumbersText(std::string_view item);

// A Drova.TXT item read as a drawing: nullopt for an item that is none
// (its third character is not a slash).
struct DrawingItem {
  std::string_view text;   // the item without its trailing blanks
  bool too_short = false;  // shorter than its date: the conversion stops
  std::string_view date;   // MM/DD/YY as written, the first eight characters
  std::string numbers;     // as NormaliseNumbers cuts the rest
};
std::optional<DrawingItem> DrawingItemOf(std::string_view item);

// Line numbers (from 1) of places in a text, asked for in order.
class LineCounter {
 public:
  explicit LineCounter(std::string_view text) : text_(text) {}
  long Of(const char* p);

 private:
  std::string_view text_;
  std::size_t counted_to_ = 0;
  long line_ = 1;
};

// A Drova.TXT item: a drawing, any other item, or the marker, after which
// nothing is read.
struct DrawingEvent {
  enum class Kind { Drawing, Other, Marker };
  Kind kind = Kind::Other;
  std::string_view item;
  long line = 0;
  DrawingItem drawing;  // Drawing: the item read as one
};

// The items of a Drova.TXT text, in order, up to the marker.
class DrawingEvents {
 public:
  explicit DrawingEvents(std::string_view text) : in_(text), lines_(text) {}
  bool Next(DrawingEvent& e);

 private:
  machine::ItemReader in_;
  LineCounter lines_;
  bool stopped_ = false;
};

// What a PreDrova.TXT item tells, in the order the rules take it: a date
// (with its year item), a machine, a ball set, a pre-test.
struct PretestEvent {
  enum class Kind { Date, Machine, BallSet, Pretest };
  Kind kind = Kind::Date;
  std::string_view item;  // the item without its trailing blanks
  long line = 0;          // where the item begins, from 1
  // Date: the date read, and the year item it took (none when the date
  // item is the file's last: the program reads past the end).
  std::string date;
  std::string_view year_item;
  long year_line = 0;
  bool year_missing = false;
  int machine = 0;  // Machine: 1-3, 0 none named
  int set = 0;      // BallSet: 1-9, 0 none named
  int pretest = 0;  // Pretest: its kind 1-5, 0 no prefix
};

// The events of a pre-test text in capitals, in order. A date event's year
// item goes on to be read for a machine, a set and a pre-test.
class PretestEvents {
 public:
  explicit PretestEvents(std::string_view capitals) : in_(capitals), lines_(capitals) {}
  // The next event; false at the end.
  bool Next(PretestEvent& e);

 private:
  // The rest of an item after its date, if any: machine, set, pre-test.
  bool Rest(PretestEvent& e);

  machine::ItemReader in_;
  LineCounter lines_;
  // The item being read and what of it is still to tell.
  std::string_view item_;
  long item_line_ = 0;
  int stage_ = 0;  // 0: a new item; 1: machine; 2: set or pre-test; 3: done
};

}  // namespace korvanda::data::rules
