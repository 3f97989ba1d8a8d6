#include "data/ball_set_builder.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "data/drawings.h"
#include "data/file_rules.h"

namespace korvanda::data {

namespace {

// What each character becomes: itself, a blank, or nothing (0).
constexpr std::array<char, 256> kNumberChar = [] {
  std::array<char, 256> t{};
  for (char c = '0'; c <= '9'; ++c) t[static_cast<std::size_t>(c)] = c;
  t['.'] = '.';
  t['-'] = ' ';
  t[' '] = ' ';
  return t;
}();

int BallSetOf(char c) { return (c >= 'A' && c <= 'I') ? c - 'A' + 1 : 0; }

}  // namespace

char* PutNumberChars(std::string_view text, char* p) {
  for (char c : text) {
    const char k = kNumberChar[static_cast<unsigned char>(c)];
    *p = k;
    p += k != 0;
  }
  return p;
}

std::string KeepNumberChars(std::string_view text) {
  std::string out(text.size(), '\0');
  out.resize(static_cast<std::size_t>(PutNumberChars(text, out.data()) - out.data()));
  return out;
}

void BallSetBuilder::OtherItem(std::string_view item, const Marks& m, bool emit) {
  if (m.set) {
    if (BallSetOf(item.back()) != 0) {
      key_.insert(key_.begin(), item.back());
      if (key_.size() > kKeyMax) key_ = key_.substr(0, kKeyMax - 1) + key_.back();
    }
  } else if (!m.machine && !m.pretest) {
    return;
  } else if (m.machine) {
    key_.clear();
    key_fresh_ = true;
    if (rules::IsMachineItem(item) && item.back() >= rules::kFirstMachine && item.back() <= rules::kLastMachine) {
      key_.push_back(item.back());
      return;
    }
  }
  if (emit && m.pretest && m.kind != 0) {
    // The number characters are at most as many as the item's.
    char* const start = Room(key_.size() + item.size() + 2);
    char* p = std::copy(key_.begin(), key_.end(), start);
    p = PutNumberChars(item, p);
    *p++ = '\r';
    *p++ = '\n';
    used_ -= key_.size() + item.size() + 2 - static_cast<std::size_t>(p - start);
  }
}

void BallSetBuilder::AppendPlain(std::string_view numbers) {
  char* p = Room(key_.size() + 2 + numbers.size() + 2);
  p = std::copy(key_.begin(), key_.end(), p);
  *p++ = ' ';
  *p++ = ' ';
  // A plain item's numbers hold digits, dashes and blanks only.
  for (const char c : numbers) *p++ = c == '-' ? ' ' : c;
  *p++ = '\r';
  *p = '\n';
}

void BallSetBuilder::TakeDay(const UsualDay& day, bool emit) {
  key_.assign({day.set, day.machine});
  key_fresh_ = true;
  if (!emit || day.lines == 0) return;
  // Each line is the key, two blanks, the number characters with their
  // dashes made blanks, and CR LF. In the usual layout, fifteen with dashes
  // at 3, 6, 9 and 12: 21 bytes, written as a few words.
  constexpr std::uint64_t kDash = '-' ^ ' ';
  constexpr std::uint64_t kLow = kDash << 24 | kDash << 48;   // bytes 0-7: dashes at 3 and 6
  constexpr std::uint64_t kHigh = kDash << 16 | kDash << 40;  // bytes 7-14: dashes at 9 and 12
  constexpr std::size_t kHead = 4;
  constexpr std::size_t kLine = 21;
  const char head[kHead] = {day.set, day.machine, ' ', ' '};
  const auto usual = [&](std::size_t i, char* p) {
    const std::uint64_t low = plain_line::Load8(day.chars[i]) ^ kLow;
    const std::uint64_t high = plain_line::Load8(day.chars[i] + 7) ^ kHigh;
    std::memcpy(p, head, kHead);
    std::memcpy(p + 4, &low, 8);
    std::memcpy(p + 11, &high, 8);
    p[19] = '\r';
    p[20] = '\n';
  };
  if (day.usual == (1u << day.lines) - 1) {
    char* p = Room(kLine * day.lines);
    for (std::size_t i = 0; i < day.lines; ++i, p += kLine) usual(i, p);
    return;
  }
  // Other layouts: sixteen bytes at a time where they can be read, each
  // line then written on past its end by the next; room for the last's.
  constexpr std::size_t kWide = 16;
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < day.lines; ++i) bytes += kHead + day.sizes[i] + 2;
  char* p = Room(bytes + kWide);
  used_ -= kWide;
  for (std::size_t i = 0; i < day.lines; ++i) {
    if ((day.usual >> i & 1) != 0) {
      usual(i, p);
      p += kLine;
      continue;
    }
    std::memcpy(p, head, kHead);
    p += kHead;
    if ((day.wide >> i & 1) != 0 && day.sizes[i] <= kWide) {
      Bytes16 v;
      std::memcpy(&v, day.chars[i], kWide);
      v ^= reinterpret_cast<Bytes16>(v == '-') & static_cast<unsigned char>('-' ^ ' ');
      std::memcpy(p, &v, kWide);
      p += day.sizes[i];
    } else {
      for (const char c : std::string_view(day.chars[i], day.sizes[i])) *p++ = c == '-' ? ' ' : c;
    }
    *p++ = '\r';
    *p++ = '\n';
  }
}

}  // namespace korvanda::data
