// Small text helpers the data readers and the reports share, among them the
// one number-piece splitter: a character that is not a separator starts a
// number, and one digit right after it joins it.
#pragma once

#include <array>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvanda::data {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value of a number token that is a run of digits and nothing else;
// nullopt (the one "invalid") for an empty token, any other character, or
// a value past an int.
inline std::optional<int> NumberOf(std::string_view token) {
  if (token.empty() || !IsDigit(token.front())) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  if (error != std::errc{} || end != token.data() + token.size()) return std::nullopt;
  return value;
}

// The text without its trailing blanks.
inline std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The line (from 1) of a text that holds the byte at offset; CR LF, LF and
// CR each end a line.
inline long LineNumberAt(std::string_view text, std::size_t offset) {
  long line = 1;
  const std::size_t end = offset < text.size() ? offset : text.size();
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++line;
  }
  return line;
}

// The eight bytes at p are a date of digits, "DD/DD/DD", checked as one
// word: slashes at 2 and 5, digits at 0, 1, 3, 4, 6 and 7.
inline bool IsDigitDate(const char* p) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighs = 0x8080808080808080u;
  constexpr std::uint64_t kSlashes = 0x0000800000800000u;
  constexpr std::uint64_t kDigits = 0x8080008080008080u;
  std::uint64_t w = 0;
  std::memcpy(&w, p, 8);
  const std::uint64_t x = w ^ (kOnes * static_cast<unsigned char>('/'));
  const std::uint64_t slashes = ~(((x & (0x7f * kOnes)) + 0x7f * kOnes) | x) & kHighs;
  const std::uint64_t d = w ^ (0x30 * kOnes);
  const std::uint64_t digits = ~(((d & (0x7f * kOnes)) + 0x76 * kOnes) | d) & kHighs;
  return (slashes & kSlashes) == kSlashes && (digits & kDigits) == kDigits;
}

// Sixteen bytes as one vector of the compiler's own, which the target's
// vector unit works on (SSE2, WebAssembly SIMD) and plain code elsewhere.
using Bytes16 = unsigned char __attribute__((vector_size(16)));

// Sixteen bytes a pattern takes: a byte from want[i] to want[i] + span[i].
struct Pattern16 {
  std::array<unsigned char, 16> want{};
  std::array<unsigned char, 16> span{};
};
// From a picture of the bytes, where '#' is a digit, '3' a digit 0-3 and
// '?' any byte.
constexpr Pattern16 MakePattern16(std::string_view picture) {
  Pattern16 p;
  for (std::size_t i = 0; i < 16; ++i) {
    const char c = picture[i];
    const bool digit = c == '#' || c == '3';
    p.want[i] = static_cast<unsigned char>(digit ? '0' : (c == '?' ? 0 : c));
    p.span[i] = c == '#' ? 9 : (c == '3' ? 3 : (c == '?' ? 255 : 0));
  }
  return p;
}
// Whether the sixteen bytes at `at` match; offsets, when given, takes each
// byte's place in its span (a digit's value, 0 for a fixed byte).
[[gnu::always_inline]] inline bool Matches16(const char* at, const Pattern16& p, std::uint64_t* offsets = nullptr) {
  Bytes16 v, want, span;
  std::memcpy(&v, at, 16);
  std::memcpy(&want, p.want.data(), 16);
  std::memcpy(&span, p.span.data(), 16);
  const Bytes16 offset = v - want;
  const auto inside = offset <= span;  // every byte of a lane: all ones when it matches
  if (offsets != nullptr) std::memcpy(offsets, &offset, 16);
#if defined(__SSE2__)
  // One mask of the sixteen lanes' high bits, not two words and their and.
  return _mm_movemask_epi8(reinterpret_cast<__m128i>(inside)) == 0xffff;
#else
  std::uint64_t w[2] = {};
  std::memcpy(w, &inside, 16);
  return (w[0] & w[1]) == ~std::uint64_t{0};
#endif
}

// The high bit of each of sixteen lanes (a compare's all ones or zero),
// lane i at bit i.
template <class Lanes>
[[gnu::always_inline]] inline unsigned Mask16(Lanes lanes) {
  static_assert(sizeof(Lanes) == 16);
#if defined(__SSE2__)
  return static_cast<unsigned>(_mm_movemask_epi8(reinterpret_cast<__m128i>(lanes)));
#else
  unsigned char b[16];
  std::memcpy(b, &lanes, 16);
  unsigned m = 0;
  for (unsigned i = 0; i < 16; ++i) m |= static_cast<unsigned>(b[i] >> 7) << i;
  return m;
#endif
}

// Each lane's next lane, the last lane's zero: one byte shift of the whole.
[[gnu::always_inline]] inline Bytes16 NextLanes16(Bytes16 v) {
#if defined(__SSE2__)
  return reinterpret_cast<Bytes16>(_mm_srli_si128(reinterpret_cast<__m128i>(v), 1));
#else
  const Bytes16 zero{};
  return __builtin_shufflevector(v, zero, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
#endif
}

// A line of a drawing in the usual layout at the start of a text: a date
// of digits "DD/DD/DD", then only digits, blanks and dashes up to its line
// end or the end of the text. Such a line is one item, the line without its
// line end and trailing blanks. Returns the bytes of the line with its line
// end (0 for any other text) and sets item; dashes says whether it held any
// after the date.
inline std::size_t DrawingLine(std::string_view text, std::string_view& item, bool& dashes) {
  const std::size_t n = text.size();
  if (n < 8) return 0;
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighs = 0x8080808080808080u;
  // The high bit of each byte of w that equals c, or that is a digit:
  // exact for every byte, no carry crossing one.
  const auto equal = [](std::uint64_t w, char c) {
    const std::uint64_t x = w ^ (kOnes * static_cast<unsigned char>(c));
    return ~(((x & (0x7f * kOnes)) + 0x7f * kOnes) | x) & kHighs;
  };
  const auto digits = [](std::uint64_t w) {
    const std::uint64_t d = w ^ (0x30 * kOnes);
    return ~(((d & (0x7f * kOnes)) + 0x76 * kOnes) | d) & kHighs;
  };
  if (!IsDigitDate(text.data())) return 0;
  std::size_t i = 8;
  std::size_t last = 8;  // after the last character that is not a blank
  bool dash = false;
  // Eight bytes at a time while they are digits, blanks and dashes.
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w = 0;
    std::memcpy(&w, text.data() + i, 8);
    const std::uint64_t dashes_here = equal(w, '-');
    const std::uint64_t ink = digits(w) | dashes_here;
    const std::uint64_t bad = ~(ink | equal(w, ' ')) & kHighs;
    // Only the bytes before the first one that is none of them.
    const std::uint64_t before = bad == 0 ? ~std::uint64_t{0} : (bad & -bad) - 1;
    if ((ink & before) != 0) last = i + static_cast<std::size_t>(63 - std::countl_zero(ink & before)) / 8 + 1;
    dash = dash || (dashes_here & before) != 0;
    if (bad != 0) {
      i += static_cast<std::size_t>(std::countr_zero(bad)) / 8;
      break;
    }
  }
  if (i + 8 > n) {
    for (; i < n; ++i) {
      const char c = text[i];
      if (IsDigit(c)) {
        last = i + 1;
      } else if (c == '-') {
        dash = true;
        last = i + 1;
      } else if (c != ' ') {
        break;
      }
    }
  }
  std::size_t end = i;
  if (i < n) {
    if (text[i] == '\n') {
      end = i + 1;
    } else if (text[i] == '\r') {
      end = i + 1 < n && text[i + 1] == '\n' ? i + 2 : i + 1;
    } else {
      return 0;
    }
  }
  item = text.substr(0, last);
  dashes = dash;
  return end;
}

// Separators given as the characters that separate.
struct SeparatedBy {
  std::string_view chars;
  // A loop, not find: the sets are a few characters, asked once a character.
  bool operator()(char c) const {
    for (const char s : chars) {
      if (s == c) return true;
    }
    return false;
  }
};

// Every character but a digit separates.
struct NonDigitsSeparate {
  bool operator()(char c) const { return !IsDigit(c); }
};

// Calls piece(text) for each number piece of one or two characters, in order;
// a piece callback that returns false stops the walk.
template <class IsSeparator, class Piece>
void ForEachNumberPiece(std::string_view text, IsSeparator is_separator, Piece&& piece) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    if (is_separator(*p)) {
      ++p;
      continue;
    }
    const std::size_t length = (p + 1 < end && IsDigit(p[1])) ? 2 : 1;
    if (!piece(std::string_view(p, length))) return;
    p += length;
  }
}

}  // namespace korvanda::data
