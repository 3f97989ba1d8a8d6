// The scan of a pre-test item, once, for everything the two readers of the
// pre-test file need: which month name it holds, the three markers, its
// pre-test prefix, and for a plain pre-test item ("FIRST PRE-TEST:" and then
// only digits, dashes and blanks) its numbers, without a search for words.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "data/text_pieces.h"
#include "data/file_rules.h"

namespace korvanda::data {

// The first five numbers of 1 to 39 in a text, in order.
struct FirstFive {
  std::uint8_t count = 0;
  std::array<std::uint8_t, 5> numbers{};
  bool operator==(const FirstFive&) const = default;
};

// FirstFive as one word, as it lies in memory: the count in byte 0, the
// five in bytes 1-5, bytes 6-7 zero; the fast readers pack it so, each
// number at most 99, and store it with one copy.
static_assert(sizeof(FirstFive) == 6 && offsetof(FirstFive, numbers) == 1);
// Whether none of the five is 0, or 40 or more (88 lifts such a byte past
// 127), in one test; AnyOfFiveZero for readers whose numbers are 39 at most.
[[gnu::always_inline]] constexpr std::uint64_t ZeroBytesOfFive(std::uint64_t packed) {
  const std::uint64_t x = packed | 0xffff000000000000u;
  return (x - 0x0101010101010101u) & ~x;
}
[[gnu::always_inline]] constexpr bool AnyOfFiveZero(std::uint64_t packed) {
  return (ZeroBytesOfFive(packed) & 0x8080808080808080u) != 0;
}
[[gnu::always_inline]] constexpr bool FiveFrom1To39(std::uint64_t packed) {
  const std::uint64_t over = (packed & 0x0000ffffffffff00u) + 0x0000585858585800u;
  return ((ZeroBytesOfFive(packed) | over) & 0x8080808080808080u) == 0;
}
[[gnu::always_inline]] inline void PutPackedFive(std::uint64_t packed, FirstFive& f) {
  std::memcpy(static_cast<void*>(&f), &packed, sizeof f);
}

// The first five numbers 1-39 among a text's number pieces, each read by its
// leading digits (a piece without one reads 0).
template <class IsSeparator>
FirstFive FirstFiveOf(std::string_view text, IsSeparator is_separator) {
  FirstFive f;
  ForEachNumberPiece(text, is_separator, [&f](std::string_view piece) {
    int value = 0;
    if (IsDigit(piece[0])) value = piece.size() == 2 ? (piece[0] - '0') * 10 + (piece[1] - '0') : piece[0] - '0';
    if (value >= 1 && value <= 39) f.numbers[f.count++] = static_cast<std::uint8_t>(value);
    return f.count < 5;
  });
  return f;
}

// The pieces NormaliseNumbers cuts, without building its text.
inline FirstFive NormalisedFirstFive(std::string_view text) { return FirstFiveOf(text, SeparatedBy{"- ,"}); }
// The pieces of a text whose pieces are separated by blanks.
inline FirstFive BlankSeparatedFirstFive(std::string_view text) { return FirstFiveOf(text, SeparatedBy{" "}); }

// Whether a text holds a letter a to z, which the item reading makes a
// capital.
inline bool HasSmallLetters(const char* text, std::size_t size) {
  unsigned char any = 0;
  for (std::size_t i = 0; i < size; ++i) any |= static_cast<unsigned char>(text[i] - 'a') < 26;
  return any != 0;
}

// What an item holds, found in one look at it.
struct Marks {
  std::uint8_t month = 0;  // the first month name in calendar order that it contains, 1-12; 0 none
  bool set = false;        // "SET:"
  bool pretest = false;    // "PRE-TEST"
  bool machine = false;    // "DRAWING MACHINE"
  std::uint8_t kind = 0;   // its pre-test prefix: 1-5 (FIR ... FIF), 0 none
  // A plain pre-test item: where its numbers start (0 for any other item),
  // and the numbers the count table takes from them.
  std::uint8_t numbers_at = 0;
  FirstFive numbers;
};

// The marks of any item, searched word by word.
Marks ScanWords(std::string_view item);

// The numbers of a plain pre-test item after its head, cut as
// NormaliseNumbers cuts them; false when the text holds anything but digits,
// dashes and blanks.
bool PlainNumbers(std::string_view numbers, FirstFive& f);

// A line of one plain pre-test item in the usual layout,
// "FIRST PRE-TEST: 05-12-19-25-33" and its line end. Most lines of a
// pre-test file are such lines: they are read without the item reader's
// search for an item's end and without a scan, in registers.
struct PlainLine {
  std::uint8_t kind = 0;
  std::uint8_t numbers_at = 0;  // where the numbers start in the item
  FirstFive numbers;
  std::string_view item;
  Marks marks() const {
    Marks m;
    m.pretest = true;
    m.kind = kind;
    m.numbers_at = numbers_at;
    m.numbers = numbers;
    return m;
  }
};

namespace plain_line {

constexpr std::uint64_t Word8(std::string_view s, std::size_t at) {
  std::uint64_t w = 0;
  for (std::size_t k = 0; k < 8; ++k) w |= static_cast<std::uint64_t>(static_cast<unsigned char>(s[at + k])) << (8 * k);
  return w;
}

inline std::uint64_t Load8(const char* p) {
  std::uint64_t x = 0;
  std::memcpy(&x, p, 8);
  return x;
}

// The heads by kind as two overlapping words of eight bytes (as a little-
// endian load sees them).
struct Head {
  std::uint64_t first = 0;
  std::uint64_t last = 0;
  std::uint8_t size = 0;
};
constexpr Head MakeHead(std::string_view h) {
  return Head{Word8(h, 0), Word8(h, h.size() - 8), static_cast<std::uint8_t>(h.size())};
}
inline constexpr std::array<Head, 6> kHeads = {Head{},
                                               MakeHead(rules::kPretestHeads[1]),
                                               MakeHead(rules::kPretestHeads[2]),
                                               MakeHead(rules::kPretestHeads[3]),
                                               MakeHead(rules::kPretestHeads[4]),
                                               MakeHead(rules::kPretestHeads[5])};

// 1-5 for the pre-test prefixes FIR, SEC, THI, FOU, FIF; 0 for none.
inline int Kind(std::string_view s) {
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

// The numbers of " 05-12-19-25-33" at t, its layout known: each number
// read as ten times its first digit plus its second, eight bytes at a time
// (bytes 0-7 and 7-14). False for a number outside 1 to 39 (00, 40 to 99),
// which is left to the general reading.
[[gnu::always_inline]] inline bool UsualValues(const char* t, FirstFive& f) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kDigitsLow = 0xff00ffff00ffff00u;   // bytes 1, 2, 4, 5, 7
  constexpr std::uint64_t kDigitsHigh = 0xffff00ffff00ffffu;  // bytes 7, 8, 10, 11, 13, 14
  // The bytes that hold a number once read: 1 and 4 of the first word, 0,
  // 3 and 6 of the second.
  constexpr std::uint64_t kValuesLow = 0x000000ff0000ff00u;
  constexpr std::uint64_t kValuesHigh = 0x00ff0000ff0000ffu;
  // Each digit's value, then ten times a byte plus the byte after it: at a
  // tens digit, its number (at most 99, so no byte carries into the next).
  const auto values = [](std::uint64_t w, std::uint64_t digits) {
    const std::uint64_t d = (w ^ (0x30 * kOnes)) & digits;
    return d * 10 + (d >> 8);
  };
  const std::uint64_t v_low = values(Load8(t), kDigitsLow) & kValuesLow;
  const std::uint64_t v_high = values(Load8(t + 7), kDigitsHigh) & kValuesHigh;
  // 1 to 39: v + 88 stays below 128, and v + 127 reaches it.
  const auto out_of_range = [](std::uint64_t v, std::uint64_t at) {
    return ((v + 0x58 * kOnes) | ~(v + 0x7f * kOnes)) & (0x80 * kOnes) & at;
  };
  if ((out_of_range(v_low, kValuesLow) | out_of_range(v_high, kValuesHigh)) != 0) return false;
  f.numbers = {static_cast<std::uint8_t>(v_low >> 8), static_cast<std::uint8_t>(v_low >> 32),
               static_cast<std::uint8_t>(v_high), static_cast<std::uint8_t>(v_high >> 24),
               static_cast<std::uint8_t>(v_high >> 48)};
  f.count = 5;
  return true;
}

// " 05-12-19-25-33" at t, five numbers of 1 to 39: the numbers. The
// layout is checked eight bytes at a time too, not byte by byte.
[[gnu::always_inline]] inline bool UsualNumbers(const char* t, FirstFive& f) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  // Where the blank and the dashes lie, and the digits, in each word.
  constexpr std::uint64_t kSepsLow = 0x00ff0000ff0000ffu;     // bytes 0, 3, 6
  constexpr std::uint64_t kSepsHigh = 0x0000ff0000ff0000u;    // bytes 9, 12
  constexpr std::uint64_t kDigitsLow = 0xff00ffff00ffff00u;   // bytes 1, 2, 4, 5, 7
  constexpr std::uint64_t kDigitsHigh = 0xffff00ffff00ffffu;  // bytes 7, 8, 10, 11, 13, 14
  constexpr std::uint64_t kWantLow = Word8(" 00-00-0", 0) & kSepsLow;
  constexpr std::uint64_t kWantHigh = Word8("00-00-00", 0) & kSepsHigh;
  const std::uint64_t low = Load8(t);
  const std::uint64_t high = Load8(t + 7);
  // A byte of d is below 10 exactly when the byte of t is a digit; the sum
  // sets a byte's high bit when it is 10 or more, without a carry out of it.
  const auto non_digits = [](std::uint64_t w) {
    const std::uint64_t d = w ^ (0x30 * kOnes);
    return (((d & (0x7f * kOnes)) + 0x76 * kOnes) | d) & (0x80 * kOnes);
  };
  if ((((low & kSepsLow) ^ kWantLow) | ((high & kSepsHigh) ^ kWantHigh) | (non_digits(low) & kDigitsLow) |
       (non_digits(high) & kDigitsHigh)) != 0) {
    return false;
  }
  return UsualValues(t, f);
}

// The usual line of each kind, in two patterns of sixteen bytes: its first
// sixteen, and from the blank before its numbers on to its line end's
// first byte (a CR or an LF).
// Each head and the blank after it, its first sixteen bytes.
constexpr Pattern16 HeadPattern(std::string_view head) {
  char picture[16] = {};
  for (std::size_t i = 0; i < 16; ++i) picture[i] = i < head.size() ? head[i] : ' ';
  return MakePattern16(std::string_view(picture, 16));
}
inline constexpr std::array<Pattern16, 6> kHeadPatterns = {Pattern16{},
                                                           HeadPattern(rules::kPretestHeads[1]),
                                                           HeadPattern(rules::kPretestHeads[2]),
                                                           HeadPattern(rules::kPretestHeads[3]),
                                                           HeadPattern(rules::kPretestHeads[4]),
                                                           HeadPattern(rules::kPretestHeads[5])};
// Numbers 00 to 39: 40 to 99 are left to the general reading. The last
// byte takes LF to CR, of which only those two end a line.
constexpr Pattern16 NumbersPattern(std::string_view picture) {
  Pattern16 p = MakePattern16(picture);
  p.span[15] = '\r' - '\n';
  return p;
}
inline constexpr Pattern16 kNumbersPattern = NumbersPattern(" 3#-3#-3#-3#-3#\n");
// The same with blanks for the dashes.
inline constexpr Pattern16 kBlankNumbersPattern = NumbersPattern(" 3# 3# 3# 3# 3#\n");

// The numbers of a text that matched kNumbersPattern, from the digits'
// values the compare left (digits at bytes 1-2, 4-5, 7-8, 10-11 and 13-14):
// each ten times its first digit plus its second, eight bytes at a time.
// False for a number 00, left to the general reading too.
[[gnu::always_inline]] inline bool PatternNumbers(const std::uint64_t (&digits)[2], FirstFive& f) {
  const std::uint64_t low = digits[0] * 10 + (digits[0] >> 8);   // at bytes 1 and 4; ten times byte 7 at 7
  const std::uint64_t high = digits[1] * 10 + (digits[1] >> 8);  // at bytes 2 and 5
  // Into one word as FirstFive lies: the count, then the five, each at most
  // 39 so no byte carries into the next.
  const std::uint64_t n2 = ((low >> 56) + (digits[1] & 0xff)) & 0xff;
  const std::uint64_t packed =
      5 | (low & 0xff00) | (low >> 16 & 0xff0000) | n2 << 24 | (high & 0xff0000) << 16 | (high & 0xff0000000000);
  // The pattern allows 39 at most; not a number 00.
  if (AnyOfFiveZero(packed)) return false;
  PutPackedFive(packed, f);
  return true;
}

// The usual line of this kind (1-5) at p, with size bytes there, in the two
// patterns (or the head's and another of numbers): the bytes it takes with its line end (CR LF or LF), its numbers
// at the head's size; 0 for any other text. Called with a kind known at
// compile time, its head and patterns are constants.
[[gnu::always_inline]] inline std::size_t PatternLine(const char* p, std::size_t size, std::size_t kind,
                                                      FirstFive& numbers,
                                                      const Pattern16& numbers_pattern = kNumbersPattern) {
  const std::size_t head = kHeads[kind].size;
  std::uint64_t digits[2] = {};
  if (size < head + 17 || !Matches16(p, kHeadPatterns[kind]) || !Matches16(p + head, numbers_pattern, digits) ||
      !PatternNumbers(digits, numbers)) {
    return 0;
  }
  const char eol = p[head + 15];
  if (eol == '\n') return head + 16;
  return eol == '\r' && p[head + 16] == '\n' ? head + 17 : 0;
}

// The numbers of a plain line from p on, as NormaliseNumbers cuts them, up
// to its line end: digits, dashes and blanks only, every number 1 to 39
// (anything else is left to the general reading). Returns the line end, or
// null; last is after the last byte that is not a blank.
[[gnu::always_inline]] inline const char* NumberRun(const char* p, const char* end, FirstFive& f, const char*& last) {
  f = FirstFive{};
  last = p;
  while (p < end) {
    const char c = *p;
    if (c == '-' || c == ' ') {
      last = c == '-' ? p + 1 : last;
      ++p;
      continue;
    }
    unsigned value = static_cast<unsigned char>(c) - unsigned{'0'};
    if (value > 9) return (c == '\r' || c == '\n') ? p : nullptr;
    ++p;
    if (p < end && IsDigit(*p)) value = value * 10 + static_cast<unsigned>(*p++ - '0');
    if (value - 1 >= 39) return nullptr;
    if (f.count < 5) f.numbers[f.count++] = static_cast<std::uint8_t>(value);
    last = p;
  }
  return nullptr;
}

// The commonest other layouts: a dash or blank, then five numbers of one or
// two digits with one dash or blank between each two, then the line end.
// Each such shape, by the lanes of its digits: where each number begins,
// and where the line ends. Found by a multiplicative hash into 64 slots
// that the 32 shapes fill without two in one.
struct NumberShape {
  std::uint16_t digits = 0;
  std::array<std::uint8_t, 5> at{};
  std::uint8_t eol = 255;  // 255: an empty slot, which no line end matches
};
inline constexpr std::uint32_t kShapeHash = 0x84148125u;
constexpr std::size_t ShapeSlot(unsigned digits) { return (digits * kShapeHash) >> 26; }
inline constexpr std::array<NumberShape, 64> kNumberShapes = [] {
  std::array<NumberShape, 64> slots{};
  for (unsigned twos = 0; twos < 32; ++twos) {
    NumberShape shape;
    unsigned lane = 1;
    for (std::size_t k = 0; k < 5; ++k) {
      shape.at[k] = static_cast<std::uint8_t>(lane);
      shape.digits |= static_cast<std::uint16_t>(1u << lane);
      if ((twos >> k & 1) != 0) shape.digits |= static_cast<std::uint16_t>(1u << ++lane);
      lane += 2;
    }
    shape.eol = static_cast<std::uint8_t>(lane - 1);
    NumberShape& slot = slots[ShapeSlot(shape.digits)];
    if (slot.eol != 255) throw "two shapes in one slot";  // fails the build
    slot = shape;
  }
  return slots;
}();

// The same for sixteen bytes at p that hold the numbers and the line end,
// in one look at them; null when they do not (a line end further on, a run
// of three digits, a number outside 1 to 39): the walk above tells then.
[[gnu::always_inline]] inline const char* NumberRun16(const char* p, FirstFive& f, const char*& last) {
  Bytes16 v;
  std::memcpy(&v, p, 16);
  const Bytes16 d = v - static_cast<unsigned char>('0');
  const auto is_digit_lanes = d <= 9;
  const unsigned digits = Mask16(is_digit_lanes);
  const unsigned other = ~Mask16(is_digit_lanes | (v == '-') | (v == ' ')) & 0xffffu;
  // The first byte that is no digit, dash or blank must end the line.
  if (other == 0) return nullptr;
  const unsigned eol = static_cast<unsigned>(std::countr_zero(other));
  if (p[eol] != '\r' && p[eol] != '\n') return nullptr;
  const unsigned in = digits & ((1u << eol) - 1);
  // At each number's first digit, its value: ten times it and the next
  // digit, or the digit alone.
  // Ten times by additions: the vector units have no byte multiply.
  const Bytes16 is_digit = reinterpret_cast<Bytes16>(is_digit_lanes);
  const Bytes16 twice = d + d;
  const Bytes16 ten = twice + (twice + twice) * 2;
  const Bytes16 value = d ^ ((d ^ (ten + NextLanes16(d))) & NextLanes16(is_digit));
  // The line end is at lane 15 at the latest, so no number starts there:
  // a zero there is what a missing number takes.
  constexpr Bytes16 kNotLast = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0};
  unsigned char values[16];
  const Bytes16 kept = value & kNotLast;
  std::memcpy(values, &kept, 16);
  // Most lines have one of the shapes: five loads at known places.
  if (const NumberShape& shape = kNumberShapes[ShapeSlot(in)]; shape.digits == in && shape.eol == eol) {
    std::uint64_t packed = 5;
#pragma GCC unroll 5
    for (std::size_t k = 0; k < 5; ++k) packed |= static_cast<std::uint64_t>(values[shape.at[k]]) << (8 * (k + 1));
    if (!FiveFrom1To39(packed)) return nullptr;
    PutPackedFive(packed, f);
    last = p + eol;
    return p + eol;
  }
  if ((in & in >> 1 & in >> 2) != 0) return nullptr;
  unsigned starts = in & ~(in << 1);
  if ((starts & ~Mask16(value - 1 <= 38)) != 0) return nullptr;
  // Five times without a branch (a loop's end, at a count that changes from
  // line to line, is a jump the processor guesses wrong), into one word
  // stored whole: the caller's copy then loads what one store wrote.
  std::uint64_t packed = 0;
#pragma GCC unroll 5
  for (unsigned k = 1; k <= 5; ++k) {
    packed |= static_cast<std::uint64_t>(values[std::countr_zero(starts | 0x8000u)]) << (8 * k);
    starts &= starts - 1;
  }
  // The count, in the first byte: the numbers found are the bytes not 0,
  // each at most 39, so adding 127 sets exactly their top bits.
  const std::uint64_t found = (packed + 0x7f7f7f7f7f7f7f00u) >> 7 & 0x0001010101010100u;
  packed |= found * 0x0101010101010101u >> 56;
  PutPackedFive(packed, f);
  const unsigned ink = (in | Mask16(v == '-')) & ((1u << eol) - 1);
  last = ink == 0 ? p : p + (32 - std::countl_zero(ink));
  return p + eol;
}

}  // namespace plain_line

// A plain pre-test line at the start of a text: its head, then numbers of 1
// to 39 with dashes and blanks in any layout, and its line end (CR LF, LF
// or CR). Returns the bytes it takes with its line end, 0 for any other
// text. expected (1-5, 0 none) is the kind the line most likely has: its
// head is then checked first, in the usual layout without working the kind
// out.
[[gnu::always_inline]] inline std::size_t UsualPretestLine(std::string_view text, PlainLine& line, int expected = 0) {
  // The expected line in the usual layout, as most are: two vector compares.
  if (expected != 0) {
    if (const std::size_t n =
            plain_line::PatternLine(text.data(), text.size(), static_cast<std::size_t>(expected), line.numbers)) {
      const std::size_t head = plain_line::kHeads[static_cast<std::size_t>(expected)].size;
      line.kind = static_cast<std::uint8_t>(expected);
      line.numbers_at = static_cast<std::uint8_t>(head);
      line.item = std::string_view(text.data(), head + 15);
      return n;
    }
  }
  const bool as_expected =
      expected != 0 && text.size() >= 8 &&
      plain_line::Load8(text.data()) == plain_line::kHeads[static_cast<std::size_t>(expected)].first;
  const int kind = as_expected ? expected : plain_line::Kind(text);
  if (kind == 0) return 0;
  const plain_line::Head& h = plain_line::kHeads[static_cast<std::size_t>(kind)];
  if (text.size() < h.size + 1u || plain_line::Load8(text.data()) != h.first ||
      plain_line::Load8(text.data() + h.size - 8) != h.last) {
    return 0;
  }
  const char* const end = text.data() + text.size();
  const char* last = nullptr;
  const char* eol = nullptr;
  if (text.size() >= h.size + 16u) eol = plain_line::NumberRun16(text.data() + h.size, line.numbers, last);
  if (eol == nullptr) eol = plain_line::NumberRun(text.data() + h.size, end, line.numbers, last);
  if (eol == nullptr) return 0;
  line.kind = static_cast<std::uint8_t>(kind);
  line.numbers_at = h.size;
  line.item = std::string_view(text.data(), static_cast<std::size_t>(last - text.data()));
  const std::size_t size = static_cast<std::size_t>(eol - text.data());
  return size + 1 + (*eol == '\r' && eol + 1 < end && eol[1] == '\n');
}

// An empty line at the start of a text (the line end right there): the
// bytes it takes, 0 for any other text. Its item is empty and marks nothing.
inline std::size_t EmptyLine(std::string_view text) {
  if (text.empty()) return 0;
  if (text[0] == '\n') return 1;
  if (text[0] != '\r') return 0;
  return text.size() > 1 && text[1] == '\n' ? 2 : 1;
}

// ScanWords depends on the item's text alone, and the other items of a
// pre-test file mostly repeat (weekdays, machines, ball sets, days of the
// year): the last item scanned into each of a few slots is kept with its
// marks. Plain pre-test items skip the search for words.
class ItemScanner {
 public:
  ItemScanner();
  ~ItemScanner();
  ItemScanner(const ItemScanner&) = delete;
  ItemScanner& operator=(const ItemScanner&) = delete;

  Marks Scan(std::string_view item);

 private:
  Marks Remembered(std::string_view item);

  static constexpr std::size_t kSlots = 512;
  static constexpr std::size_t kLongest = 40;
  struct Slot {
    std::array<char, kLongest> text{};
    std::uint8_t size = 0;  // 0: empty
    Marks marks;
  };
  std::unique_ptr<std::array<Slot, kSlots>> slots_;
};

}  // namespace korvanda::data
