#include "data/pretest_scan.h"

#include <algorithm>
#include <cstring>

#include "data/drawings.h"

namespace korvanda::data {

namespace {

// The words the pre-test readers look for. An item is searched for a word
// only when it holds every character of it (a mask made in one pass), and
// then only at the places of the word's rarest character.
struct Word {
  std::string_view text;
  std::size_t anchor = 0;  // index of the character searched for
  std::uint32_t need = 0;  // the characters it holds
};

constexpr std::uint32_t CharBit(char c) {
  if (c >= 'A' && c <= 'Z') return 1u << (c - 'A');
  if (c == ':') return 1u << 26;
  if (c == '-') return 1u << 27;
  if (c == ' ') return 1u << 28;
  return 0;
}

constexpr std::array<std::uint32_t, 256> kCharBits = [] {
  std::array<std::uint32_t, 256> t{};
  for (int c = 0; c < 256; ++c) t[static_cast<std::size_t>(c)] = CharBit(static_cast<char>(c));
  return t;
}();

constexpr Word MakeWord(std::string_view text, std::size_t anchor) {
  std::uint32_t need = 0;
  for (char c : text) need |= CharBit(c);
  return Word{text, anchor, need};
}

// The months in calendar order, then the three markers.
using rules::kMonthNames;
constexpr std::array<Word, 15> kWords = {
    MakeWord(kMonthNames[1], 0),  MakeWord(kMonthNames[2], 2),      MakeWord(kMonthNames[3], 3),
    MakeWord(kMonthNames[4], 1),  MakeWord(kMonthNames[5], 2),      MakeWord(kMonthNames[6], 0),
    MakeWord(kMonthNames[7], 0),  MakeWord(kMonthNames[8], 3),      MakeWord(kMonthNames[9], 2),
    MakeWord(kMonthNames[10], 1), MakeWord(kMonthNames[11], 2),     MakeWord(kMonthNames[12], 2),
    MakeWord(rules::kSetWord, 3), MakeWord(rules::kPretestWord, 3), MakeWord(rules::kMachineWord, 7),
};
constexpr std::size_t kSetWord = 12, kPretestWord = 13, kMachineWord = 14;

bool HasWord(std::string_view s, const Word& w) {
  if (s.size() < w.text.size()) return false;
  const char a = w.text[w.anchor];
  const std::size_t last = s.size() - w.text.size() + w.anchor;  // last place the anchor can be
  for (std::size_t i = w.anchor; i <= last; ++i) {
    if (s[i] == a && s.substr(i - w.anchor, w.text.size()) == w.text) return true;
  }
  return false;
}

bool HasHead(std::string_view s, int kind) {
  if (kind == 0) return false;
  const plain_line::Head& h = plain_line::kHeads[static_cast<std::size_t>(kind)];
  return s.size() >= h.size && plain_line::Load8(s.data()) == h.first &&
         plain_line::Load8(s.data() + h.size - 8) == h.last;
}

}  // namespace

Marks ScanWords(std::string_view s) {
  std::uint32_t mask = 0;
  for (char c : s) mask |= kCharBits[static_cast<unsigned char>(c)];
  Marks m;
  if (mask == 0) return m;  // no letter: no word
  const auto has = [&](std::size_t w) { return (mask & kWords[w].need) == kWords[w].need && HasWord(s, kWords[w]); };
  for (std::size_t w = 0; w < 12; ++w) {
    if (has(w)) {
      m.month = static_cast<std::uint8_t>(w + 1);
      break;
    }
  }
  m.set = has(kSetWord);
  m.pretest = has(kPretestWord);
  m.machine = has(kMachineWord);
  m.kind = static_cast<std::uint8_t>(plain_line::Kind(s));
  return m;
}

bool PlainNumbers(std::string_view numbers, FirstFive& f) {
  if (numbers.size() == 15 && plain_line::UsualNumbers(numbers.data(), f)) return true;
  std::uint8_t count = 0;
  std::array<std::uint8_t, 5> found{};
  const char* p = numbers.data();
  const char* const end = p + numbers.size();
  while (p < end) {
    const char c = *p++;
    if (c == '-' || c == ' ') continue;
    unsigned value = static_cast<unsigned char>(c) - unsigned{'0'};
    if (value > 9) return false;
    if (p < end && IsDigit(*p)) value = value * 10 + static_cast<unsigned>(*p++ - '0');
    if (value - 1 < 39 && count < 5) found[count++] = static_cast<std::uint8_t>(value);
  }
  f = FirstFive{count, found};
  return true;
}

namespace {

char Capital(char c) {
  // Without a branch, so the compiler can do many characters at once.
  const auto u = static_cast<unsigned char>(c);
  return static_cast<char>(u - ((static_cast<unsigned char>(u - 'a') < 26) ? 32 : 0));
}

}  // namespace

void ToCapitals(char* text, std::size_t size) {
  // In groups of a fixed size, which the compiler turns into vector code.
  constexpr std::size_t kGroup = 16;
  std::size_t i = 0;
  for (; i + kGroup <= size; i += kGroup) {
    for (std::size_t k = 0; k < kGroup; ++k) text[i + k] = Capital(text[i + k]);
  }
  for (; i < size; ++i) text[i] = Capital(text[i]);
}

void ToCapitals(std::string& text) { ToCapitals(text.data(), text.size()); }

ItemScanner::ItemScanner() : slots_(std::make_unique<std::array<Slot, kSlots>>()) {}
ItemScanner::~ItemScanner() = default;

Marks ItemScanner::Scan(std::string_view s) {
  const int kind = plain_line::Kind(s);
  if (!HasHead(s, kind)) return Remembered(s);
  Marks m;
  m.pretest = true;
  m.kind = static_cast<std::uint8_t>(kind);
  m.numbers_at = plain_line::kHeads[static_cast<std::size_t>(kind)].size;
  if (!PlainNumbers(s.substr(m.numbers_at), m.numbers)) return Remembered(s);
  return m;
}

Marks ItemScanner::Remembered(std::string_view s) {
  if (s.empty() || s.size() > kLongest) return ScanWords(s);
  // Where such items differ: length, first, middle and last characters.
  const auto at = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(s[i])); };
  std::size_t h = s.size();
  h = h * 31 + at(0);
  h = h * 31 + at(s.size() / 2);
  h = h * 31 + at(s.size() - 1);
  h = h * 31 + at(s.size() - (s.size() > 1 ? 2 : 1));
  Slot& slot = (*slots_)[h % kSlots];
  if (slot.size != s.size() || std::memcmp(slot.text.data(), s.data(), s.size()) != 0) {
    std::copy(s.begin(), s.end(), slot.text.begin());
    slot.size = static_cast<std::uint8_t>(s.size());
    slot.marks = ScanWords(s);
  }
  return slot.marks;
}

}  // namespace korvanda::data
