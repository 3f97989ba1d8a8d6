#include "data/pretest_scan.h"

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
constexpr std::array<Word, 15> kWords = {
    MakeWord("JANUARY", 0), MakeWord("FEBRUARY", 2), MakeWord("MARCH", 3),  MakeWord("APRIL", 1),
    MakeWord("MAY", 2),     MakeWord("JUNE", 0),     MakeWord("JULY", 0),   MakeWord("AUGUST", 3),
    MakeWord("SEPTEMBER", 2), MakeWord("OCTOBER", 1), MakeWord("NOVEMBER", 2), MakeWord("DECEMBER", 2),
    MakeWord("SET:", 3),    MakeWord("PRE-TEST", 3), MakeWord("DRAWING MACHINE", 7),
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

// 1-5 for the pre-test prefixes FIR, SEC, THI, FOU, FIF; 0 for none.
int PretestKind(std::string_view s) {
  if (s.size() < 3) return 0;
  switch (s[0]) {
    case 'F':
      if (s[1] == 'I') return s[2] == 'R' ? 1 : (s[2] == 'F' ? 5 : 0);
      return (s[1] == 'O' && s[2] == 'U') ? 4 : 0;
    case 'S': return (s[1] == 'E' && s[2] == 'C') ? 2 : 0;
    case 'T': return (s[1] == 'H' && s[2] == 'I') ? 3 : 0;
    default: return 0;
  }
}

// The heads of plain pre-test items, by kind.
constexpr std::string_view kHeads[] = {"FIRST PRE-TEST:", "SECOND PRE-TEST:", "THIRD PRE-TEST:", "FOURTH PRE-TEST:",
                                       "FIFTH PRE-TEST:"};

std::uint64_t Load8(const char* p) {
  std::uint64_t x = 0;
  std::memcpy(&x, p, 8);
  return x;
}

// The head of each kind as two overlapping words of eight bytes.
struct Head {
  std::uint64_t first = 0;
  std::uint64_t last = 0;  // its last eight bytes
  std::size_t size = 0;
};

const std::array<Head, 6> kHeadWords = [] {
  std::array<Head, 6> t{};
  for (std::size_t k = 1; k <= 5; ++k) {
    const std::string_view h = kHeads[k - 1];
    t[k] = Head{Load8(h.data()), Load8(h.data() + h.size() - 8), h.size()};
  }
  return t;
}();

bool HasHead(std::string_view s, int kind) {
  if (kind == 0) return false;
  const Head& h = kHeadWords[static_cast<std::size_t>(kind)];
  return s.size() >= h.size && Load8(s.data()) == h.first && Load8(s.data() + h.size - 8) == h.last;
}

// The usual layout, " 05-12-19-25-33": five pieces of two digits at fixed
// places. False for any other layout.
bool UsualNumbers(std::string_view t, FirstFive& f) {
  if (t.size() != 15 || t[0] != ' ') return false;
  for (std::size_t at = 1; at < 15; at += 3) {
    if (!IsDigit(t[at]) || !IsDigit(t[at + 1]) || (at < 13 && t[at + 2] != '-')) return false;
  }
  f = FirstFive{};
  for (std::size_t at = 1; at < 15; at += 3) {
    const int value = (t[at] - '0') * 10 + (t[at + 1] - '0');
    if (value >= 1 && value <= 39) f.numbers[f.count++] = static_cast<std::uint8_t>(value);
  }
  return true;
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
  m.kind = static_cast<std::uint8_t>(PretestKind(s));
  return m;
}

bool PlainNumbers(std::string_view numbers, FirstFive& f) {
  if (UsualNumbers(numbers, f)) return true;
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
  const int kind = PretestKind(s);
  if (!HasHead(s, kind)) return Remembered(s);
  Marks m;
  m.pretest = true;
  m.kind = static_cast<std::uint8_t>(kind);
  m.numbers_at = static_cast<std::uint8_t>(kHeads[kind - 1].size());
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
  if (slot.text != s) {
    slot.text.assign(s);
    slot.marks = ScanWords(s);
  }
  return slot.marks;
}

}  // namespace korvanda::data
