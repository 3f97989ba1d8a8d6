#include "data/usual_day.h"

#include <cstring>

#include "data/file_rules.h"

namespace korvanda::data {

namespace {

// The bytes of a line end at p (CR LF, LF, or a CR before anything else);
// 0 when there is none, or when a CR is the last byte and could be half of
// a CR LF.
[[gnu::always_inline]] inline std::size_t LineEnd(const char* p, const char* end) {
  if (p >= end) return 0;
  if (*p == '\n') return 1;
  if (*p != '\r' || p + 1 >= end) return 0;
  return p[1] == '\n' ? 2 : 1;
}

// A fixed word of up to sixteen bytes at p, compared as two words of eight
// (overlapping when shorter), not through the C library.
template <std::size_t N>
bool Starts(const char* p, const char* end, const char (&word)[N]) {
  static_assert(N - 1 >= 8 && N - 1 <= 16);
  if (static_cast<std::size_t>(end - p) < N - 1) return false;
  std::uint64_t w[2] = {};
  std::memcpy(&w[0], word, 8);
  std::memcpy(&w[1], word + N - 1 - 8, 8);
  return plain_line::Load8(p) == w[0] && plain_line::Load8(p + N - 1 - 8) == w[1];
}

// A name of up to nine capitals at p, in one masked compare of eight bytes
// and a ninth byte: p must have nine bytes after it.
struct Name {
  std::uint64_t first8 = 0;
  std::uint64_t mask = 0;
  char ninth = 0;
  std::uint8_t size = 0;
};
constexpr Name MakeName(std::string_view s) {
  Name n;
  for (std::size_t k = 0; k < s.size() && k < 8; ++k) {
    n.first8 |= static_cast<std::uint64_t>(static_cast<unsigned char>(s[k])) << (8 * k);
    n.mask |= std::uint64_t{0xff} << (8 * k);
  }
  n.ninth = s.size() > 8 ? s[8] : 0;
  n.size = static_cast<std::uint8_t>(s.size());
  return n;
}
bool Is(const char* p, const Name& n) {
  return (plain_line::Load8(p) & n.mask) == n.first8 && (n.size <= 8 || p[8] == n.ninth);
}

// The weekday at p, none of which holds a month name or a marker: its
// length, 0 for anything else. Its slot from its first two letters, which
// tell the seven apart, without a branch: the weekday changes every day, a
// jump on it would be guessed wrong.
constexpr std::size_t WeekdaySlot(const char* p) {
  return ((static_cast<unsigned char>(p[0]) * 2u + static_cast<unsigned char>(p[1])) >> 1) & 7u;
}
std::size_t Weekday(const char* p) {
  static constexpr std::array<Name, 8> kDays = [] {
    std::array<Name, 8> days{};
    for (const std::string_view day : {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"}) {
      Name& slot = days[WeekdaySlot(day.data())];
      if (slot.size != 0) throw "two weekdays in one slot";  // fails the build
      slot = MakeName(day);
    }
    return days;
  }();
  const Name& day = kDays[WeekdaySlot(p)];
  return Is(p, day) ? day.size : 0;
}

// The month name at p: its number 1-12 and its length. An item of a month
// name and a day holds no other month name.
struct Month {
  int number = 0;
  std::size_t size = 0;
};
// Its slot from its first three letters, which tell the twelve apart, as
// the weekday's.
constexpr std::size_t MonthSlot(const char* p) {
  const auto at = [p](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(p[i])); };
  return ((at(0) * 5u + at(1) * 24u + at(2)) >> 3) & 15u;
}
Month MonthAt(const char* p) {
  struct Slot {
    Name name;
    int number = 0;
  };
  static constexpr std::array<Slot, 16> kMonths = [] {
    std::array<Slot, 16> months{};
    for (int m = 1; m <= 12; ++m) {
      Slot& slot = months[MonthSlot(rules::kMonthNames[static_cast<std::size_t>(m)].data())];
      if (slot.number != 0) throw "two months in one slot";  // fails the build
      slot = {MakeName(rules::kMonthNames[static_cast<std::size_t>(m)]), m};
    }
    return months;
  }();
  const Slot& slot = kMonths[MonthSlot(p)];
  if (slot.number == 0 || !Is(p, slot.name)) return {};
  return {slot.number, slot.name.size};
}

// A line of a fixed word and one character from low to high at p: that
// character, and where the next line begins; null for any other line.
template <std::size_t N>
const char* FixedLine(const char* p, const char* end, const char (&word)[N], char low, char high, char& c) {
  if (!Starts(p, end, word)) return nullptr;
  p += N - 1;
  if (end - p < 2 || *p < low || *p > high) return nullptr;
  c = *p++;
  const std::size_t eol = LineEnd(p, end);
  return eol == 0 ? nullptr : p + eol;
}

// "DRAWING MACHINE 1" and "BALL SET: A", each ended by CR LF or each by LF,
// as most days have them: 32 or 30 bytes in two patterns.
constexpr Pattern16 kMachine = MakePattern16(rules::kMachineHeadText);
// Machine 1's line end, the set line's head and set A, its line end.
constexpr Pattern16 SetAfterMachine(std::string_view eol) {
  char picture[16] = {};
  std::size_t n = 0;
  const auto put = [&](std::string_view t) {
    for (const char c : t) picture[n++] = c;
  };
  put("1");
  put(eol);
  put(rules::kBallSetHead);
  put("A");
  put(eol);
  while (n < 16) picture[n++] = '?';
  return MakePattern16(std::string_view(picture, 16));
}
constexpr std::array<Pattern16, 2> kSetAfterMachine = [] {
  std::array<Pattern16, 2> p = {SetAfterMachine("\r\n"), SetAfterMachine("\n")};
  p[0].span[0] = p[1].span[0] = 2;  // machine 1-3
  p[0].span[13] = 8;                // set A-I
  p[1].span[12] = 8;
  return p;
}();

// The pre-test line of this kind (1-5) in the usual layout at p (or, not
// dashes, with blanks for its dashes), as the day's next line: taken, and p
// moved past it; false for any other text. Written out for each kind, so
// its head and patterns are constants.
template <std::size_t Kind, bool Dashes = true>
[[gnu::always_inline]] inline bool UsualLine(const char*& p, const char* end, UsualDay& day) {
  const std::size_t n =
      plain_line::PatternLine(p, static_cast<std::size_t>(end - p), Kind, day.numbers[Kind - 1],
                              Dashes ? plain_line::kNumbersPattern : plain_line::kBlankNumbersPattern);
  if (n == 0) return false;
  day.kinds[Kind - 1] = static_cast<std::uint8_t>(Kind);
  day.chars[Kind - 1] = p + plain_line::kHeads[Kind].size;
  day.sizes[Kind - 1] = 15;
  // Blanks for dashes: not the usual line's way of writing its numbers.
  (Dashes ? day.usual : day.wide) |= static_cast<std::uint8_t>(1u << (Kind - 1));
  day.lines = static_cast<std::uint8_t>(Kind);
  p += n;
  return true;
}

// The pre-test line of this kind in another plain layout at p (its head and
// blank, then numbers with dashes or blanks, fewer or without leading
// zeros, and its line end, all within sixteen bytes of the numbers' start):
// taken as UsualLine takes its.
template <std::size_t Kind>
[[gnu::always_inline]] inline bool OtherLine(const char*& p, const char* end, UsualDay& day) {
  constexpr std::size_t kHead = plain_line::kHeads[Kind].size;
  if (end - p < static_cast<std::ptrdiff_t>(kHead + 17) || !Matches16(p, plain_line::kHeadPatterns[Kind])) {
    return false;
  }
  const char* last = nullptr;
  const char* const eol = plain_line::NumberRun16(p + kHead, day.numbers[Kind - 1], last);
  if (eol == nullptr) return false;
  // The line end lies within the sixteen bytes, a byte before the text's
  // end at the latest: CR LF, LF, or a CR alone.
  const std::size_t n = 1 + (eol[0] == '\r' && eol[1] == '\n');
  day.kinds[Kind - 1] = static_cast<std::uint8_t>(Kind);
  day.chars[Kind - 1] = p + kHead;
  day.sizes[Kind - 1] = static_cast<std::uint8_t>(last - (p + kHead));
  day.wide |= 1u << (Kind - 1);
  day.other |= 1u << (Kind - 1);
  day.lines = static_cast<std::uint8_t>(Kind);
  p = eol + n;
  return true;
}

template <std::size_t Kind>
[[gnu::always_inline]] inline bool AnyLine(const char*& p, const char* end, UsualDay& day) {
  return UsualLine<Kind>(p, end, day) || UsualLine<Kind, false>(p, end, day) || OtherLine<Kind>(p, end, day);
}

// How long a day in the other layouts keeps them first: long enough that
// the usual patterns are tried again rarely, short enough that a file
// mostly in the usual layout soon has them first again.
constexpr std::uint8_t kOtherDays = 64;

}  // namespace

std::size_t ReadUsualDay(std::string_view text, UsualDay& day) {
  // The shortest head: "MONDAY, MAY 1, 2023", "DRAWING MACHINE 1",
  // "BALL SET: A" and their line ends.
  constexpr std::size_t kShortest = 19 + 17 + 11 + 3;
  if (text.size() < kShortest) return 0;
  const char* p = text.data();
  const char* const end = p + text.size();

  // The weekday, the month and day, the year: three items.
  const std::size_t weekday = Weekday(p);
  if (weekday == 0) return 0;
  p += weekday;
  if (end - p < 2 || p[0] != ',' || p[1] != ' ') return 0;
  p += 2;
  const Month month = MonthAt(p);
  if (month.number == 0) return 0;
  p += month.size;
  if (end - p < 9 || *p != ' ' || !IsDigit(p[1])) return 0;
  // The day: the item's last two characters when they read 10 or more,
  // else 0 and its last character; so 5, 05 and 15 give 05, 05 and 15.
  if (IsDigit(p[2])) {
    day.date[3] = p[1];
    day.date[4] = p[2];
    p += 3;
  } else {
    day.date[3] = '0';
    day.date[4] = p[1];
    p += 2;
  }
  if (end - p < 6 || p[0] != ',' || p[1] != ' ' || !IsDigit(p[2]) || !IsDigit(p[3]) || !IsDigit(p[4]) ||
      !IsDigit(p[5])) {
    return 0;
  }
  // The year item's characters 3 and 4.
  const bool tens = month.number >= 10;  // 1-12: no division
  day.date[0] = static_cast<char>('0' + tens);
  day.date[1] = static_cast<char>('0' + month.number - 10 * tens);
  day.date[2] = '/';
  day.date[5] = '/';
  day.date[6] = p[4];
  day.date[7] = p[5];
  p += 6;
  const std::size_t eol = LineEnd(p, end);
  if (eol == 0) return 0;
  p += eol;

  // The machine (its digit last in its item), then the ball set.
  if (end - p >= 32 && Matches16(p, kMachine) && Matches16(p + 16, kSetAfterMachine[0])) {
    day.machine = p[16];
    day.set = p[29];
    p += 32;
  } else if (end - p >= 32 && Matches16(p, kMachine) && Matches16(p + 16, kSetAfterMachine[1])) {
    day.machine = p[16];
    day.set = p[28];
    p += 30;
  } else {
    if ((p = FixedLine(p, end, rules::kMachineHeadText, rules::kFirstMachine, rules::kLastMachine, day.machine)) ==
        nullptr)
      return 0;
    if ((p = FixedLine(p, end, rules::kBallSetHeadText, rules::kFirstSet, rules::kLastSet, day.set)) == nullptr)
      return 0;
  }

  // The pre-test lines, then the empty lines. Usually the first to the
  // fifth, in that order: each in two patterns in the usual layout, else in
  // one look at its numbers.
  day.lines = 0;
  day.usual = day.wide = day.other = 0;
  if (day.other_days != 0) {
    // The one look at the numbers takes the usual layout too.
    --day.other_days;
    OtherLine<1>(p, end, day) && OtherLine<2>(p, end, day) && OtherLine<3>(p, end, day) && OtherLine<4>(p, end, day) &&
        OtherLine<5>(p, end, day);
  } else {
    AnyLine<1>(p, end, day) && AnyLine<2>(p, end, day) && AnyLine<3>(p, end, day) && AnyLine<4>(p, end, day) &&
        AnyLine<5>(p, end, day);
    if (day.other != 0) day.other_days = kOtherDays;
  }
  // Then, unless the day's empty line follows (as it does after a day of
  // fewer than five), any further pre-test lines one at a time.
  PlainLine line;
  while (day.lines < UsualDay::kMostLines && p < end && *p != '\r' && *p != '\n') {
    // Usually the first to the fifth, in that order.
    const std::size_t n = UsualPretestLine(std::string_view(p, static_cast<std::size_t>(end - p)), line,
                                           day.lines < 5 ? day.lines + 1 : 0);
    if (n == 0 || line.item.size() - line.numbers_at > 255) break;
    day.kinds[day.lines] = line.kind;
    day.numbers[day.lines] = line.numbers;
    day.chars[day.lines] = line.item.data() + line.numbers_at;
    day.sizes[day.lines] = static_cast<std::uint8_t>(line.item.size() - line.numbers_at);
    if (end - day.chars[day.lines] >= 16) day.wide |= static_cast<std::uint8_t>(1u << day.lines);
    ++day.lines;
    p += n;
  }
  day.empty_lines = 0;
  while (day.empty_lines < 255) {
    const std::size_t n = EmptyLine(std::string_view(p, static_cast<std::size_t>(end - p)));
    if (n == 0) break;
    ++day.empty_lines;
    p += n;
  }
  return static_cast<std::size_t>(p - text.data());
}

}  // namespace korvanda::data
