// The data files' reading rules, plainly: one look at an item at a time,
// without the fast readers' tables and patterns.
#include "data/file_rules.h"

#include "data/drawings.h"
#include "data/text_pieces.h"

namespace korvanda::data::rules {

// Months are tried in order, so an item holding two names gives the earlier month, and 0 means
// none.
int MonthIn(std::string_view item) {
  for (int m = 1; m <= 12; ++m) {
    if (Holds(item, kMonthNames[static_cast<std::size_t>(m)])) return m;
  }
  return 0;
}

bool Holds(std::string_view item, std::string_view word) { return item.find(word) != std::string_view::npos; }

int PretestKindOf(std::string_view item) {
  const std::string_view prefix = item.substr(0, kPrefixSize);
  if (prefix.size() < kPrefixSize) return 0;
  for (std::size_t k = 1; k < kPretestNames.size(); ++k) {
    if (kPretestNames[k].substr(0, kPrefixSize) == prefix) return static_cast<int>(k);
  }
  return 0;
}

// Only a digit's first place is looked at: a 2 at 4 and again at 12 does not count. Of the digits
// that pass, the highest wins, as the loop runs on.
int MachineIn(std::string_view item) {
  int chosen = 0;
  for (char d = kFirstMachine; d <= kLastMachine; ++d) {
    const std::size_t at = item.find(d);
    if (at != std::string_view::npos && at >= 10) chosen = d - '0';
  }
  return chosen;
}

// The last character alone decides, so trailing blanks must be off already, as PretestEvents takes
// them off.
int BallSetIn(std::string_view item) {
  if (item.empty()) return 0;
  const char last = item.back();
  return last >= kFirstSet && last <= kLastSet ? last - kFirstSet + 1 : 0;
}

// Month 3, "MARCH 7" and "1999" give "03/07/99": " 7" is not two digits, so the day is 0 and the
// last character. A year item of two characters or fewer leaves the date ending in its slash.
std::string DateOf(int month, std::string_view date_item, std::string_view year_item) {
  const std::string_view last2 = date_item.substr(date_item.size() - std::min<std::size_t>(2, date_item.size()));
  std::string day(last2);
  if (!(last2.size() == 2 && IsDigit(last2[0]) && IsDigit(last2[1]) && last2[0] != '0'))
    day = {'0', date_item.empty() ? ' ' : date_item.back()};
  std::string date = {static_cast<char>('0' + month / 10), static_cast<char>('0' + month % 10), '/'};
  date += day;
  date += '/';
  if (year_item.size() > 2) date += year_item.substr(2, 2);
  return date;
}

std::string_view PretestNumbersText(std::string_view item) {
  const std::size_t colon = item.find(':');
  return colon == std::string_view::npos ? item : item.substr(colon + 1);
}

// Blanks go before the length is tested: "12/3  " comes back marked too short, its date and
// numbers unset.
std::optional<DrawingItem> DrawingItemOf(std::string_view item) {
  if (item.size() < 3 || item[2] != '/') return std::nullopt;
  DrawingItem d;
  d.text = TrimRight(item);
  if (d.text.size() < 8) {
    d.too_short = true;
    return d;
  }
  d.date = d.text.substr(0, 8);
  d.numbers = NormaliseNumbers(d.text.substr(8));
  return d;
}

// Counts only the text since the last call, so p must lie in text_ and not before an earlier p, or
// the difference would wrap round.
long LineCounter::Of(const char* p) {
  const std::size_t offset = static_cast<std::size_t>(p - text_.data());
  line_ += LineNumberAt(text_.substr(counted_to_), offset - counted_to_) - 1;
  counted_to_ = offset;
  return line_;
}

// The marker itself is handed out; after it each call gives false, whatever text follows.
bool DrawingEvents::Next(DrawingEvent& e) {
  if (stopped_ || in_.AtEnd()) return false;
  e = DrawingEvent{};
  e.item = in_.Next();
  e.line = lines_.Of(e.item.data());
  if (Holds(e.item, kPayoffMarker)) {
    e.kind = DrawingEvent::Kind::Marker;
    stopped_ = true;
  } else if (std::optional<DrawingItem> d = DrawingItemOf(e.item)) {
    e.kind = DrawingEvent::Kind::Drawing;
    e.drawing = std::move(*d);
  }
  return true;
}

// One item can give several events: stage_ says which tests it still has to go through, and Rest
// runs them before another item is read.
bool PretestEvents::Next(PretestEvent& e) {
  for (;;) {
    if (stage_ != 0 && Rest(e)) return true;
    if (in_.AtEnd()) return false;
    item_ = TrimRight(in_.Next());
    item_line_ = lines_.Of(item_.data());
    stage_ = 1;
    if (const int month = MonthIn(item_); month != 0) {
      e = PretestEvent{};
      e.kind = PretestEvent::Kind::Date;
      e.item = item_;
      e.line = item_line_;
      if (in_.AtEnd()) {
        e.year_missing = true;
        stage_ = 3;
        return true;
      }
      const std::string_view year = TrimRight(in_.Next());
      e.year_item = year;
      e.year_line = lines_.Of(year.data());
      e.date = DateOf(month, item_, year);
      // The year item becomes the current one at stage 1: the next call tests it for machine, set
      // and pre-test, but not for a month.
      item_ = year;
      item_line_ = e.year_line;
      return true;
    }
  }
}

// stage_ moves on before each test, so none repeats: an item can give Machine, then BallSet or
// else Pretest.
bool PretestEvents::Rest(PretestEvent& e) {
  e = PretestEvent{};
  e.item = item_;
  e.line = item_line_;
  if (stage_ == 1) {
    stage_ = 2;
    if (IsMachineItem(item_)) {
      e.kind = PretestEvent::Kind::Machine;
      e.machine = MachineIn(item_);
      return true;
    }
  }
  if (stage_ == 2) {
    stage_ = 3;
    if (Holds(item_, kSetWord)) {
      e.kind = PretestEvent::Kind::BallSet;
      e.set = BallSetIn(item_);
      return true;
    }
    if (Holds(item_, kPretestWord)) {
      e.kind = PretestEvent::Kind::Pretest;
      e.pretest = PretestKindOf(item_);
      return true;
    }
  }
  return false;
}

}  // namespace korvanda::data::rules
