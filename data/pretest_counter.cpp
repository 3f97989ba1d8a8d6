#include "data/pretest_counter.h"

#include <algorithm>

#include "machine/failure.h"
#include "machine/textfile.h"

namespace korvanda::data {

bool PretestCounter::Item(std::string_view raw, const Marks& m, bool emit) {
  if (m.numbers_at != 0) {
    // A plain pre-test item: no date, machine or set in it.
    if (c_.month == 0) {
      if (emit && c_.date_size != 0) Count(m.numbers, m.kind);
      return true;
    }
  }
  const std::string_view item = TrimRight(raw);
  if (c_.month == 0 && m.month != 0) {
    // The day: the last two characters when they read 10 or more, else 0
    // and the last character. The year comes with the next item.
    c_.month = m.month;
    const std::string_view last2 = item.substr(item.size() - 2);
    c_.day = {last2[0], last2[1]};
    if (!(IsDigit(last2[0]) && IsDigit(last2[1]) && last2[0] != '0')) c_.day = {'0', item.back()};
    return false;
  }
  if (c_.month != 0) {
    // The year item: its characters 3 and 4, and the place of the date
    // item for the checks below.
    c_.date = {static_cast<char>('0' + c_.month / 10),
               static_cast<char>('0' + c_.month % 10),
               '/',
               c_.day[0],
               c_.day[1],
               '/',
               0,
               0};
    c_.date_size = 6;
    for (std::size_t k = 2; k < 4 && k < item.size(); ++k) c_.date[c_.date_size++] = item[k];
    c_.month = 0;
    date_fresh_ = true;
  }
  if (m.machine && rules::IsMachineItem(item)) {
    for (char d : {'1', '2', '3'}) {
      const std::size_t at = item.find(d);
      if (at != std::string_view::npos && at >= 10) {
        c_.machine = d - '0';
        machine_fresh_ = true;
      }
    }
  }
  if (m.set) {
    const char last = item.back();
    if (last >= 'A' && last <= 'I') {
      c_.set = last - 'A' + 1;
      set_fresh_ = true;
    }
    if (emit && c_.date_size != 0) BallSetDay();
  } else if (emit && m.pretest && c_.date_size != 0 && m.kind != 0) {
    if (m.numbers_at != 0) {
      Count(m.numbers, m.kind);
    } else {
      const std::size_t colon = item.find(':');
      Count(NormalisedFirstFive(colon == std::string_view::npos ? item : item.substr(colon + 1)), m.kind);
    }
  }
  return true;
}

void PretestCounter::BallSetDay(bool digit_date) {
  if (lookup_) {
    const FirstFive* found = digit_date ? lookup_->FindDigits(c_.date.data()) : lookup_->Find(c_.Date());
    if (found != nullptr) Count(*found, 0);
    return;
  }
  Day& day = days_.emplace_back();
  day.date = c_.date;
  day.size = c_.date_size;
  day.machine = static_cast<std::uint8_t>(c_.machine);
  day.set = static_cast<std::uint8_t>(c_.set);
}

void PretestCounter::Finish() const {
  if (c_.month != 0) throw machine::Failure(machine::kReadPastEnd, "input past end of file");
}

}  // namespace korvanda::data
