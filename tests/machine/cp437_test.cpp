/*
 * Checks the UTF-8 decoder against byte sequences at the limits of the encoding, and the function
 * that makes control bytes and broken text visible. The decoder takes one byte at a time and keeps
 * its state between calls, so damage in one character must not swallow the next. The encoder and
 * the system's cat -v serve as cross-checks for the results.
 */
#include "machine/cp437.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace korvanda::machine {
namespace {

// Feed gives a value only at the byte that completes a character, so broken and unfinished
// sequences add nothing to the result.
std::vector<char32_t> Decode(const std::string& bytes) {
  Utf8Decoder d;
  std::vector<char32_t> out;
  for (char c : bytes) {
    if (auto cp = d.Feed(static_cast<unsigned char>(c))) out.push_back(*cp);
  }
  return out;
}

TEST(Utf8Decoder, TakesOnlyTheShortestFormOfEachCodePoint) {
  using V = std::vector<char32_t>;
  // A byte that cannot continue a character ends it and is then read afresh: in E2 C3 A9 the E2 is
  // dropped and C3 A9 still gives 0xE9. F4 90 80 80 would be 0x110000, one past the last code
  // point.
  const struct {
    const char* name;
    std::string bytes;
    V want;
  } cases[] = {
      {"ASCII", "a\x7f", {U'a', 0x7F}},
      {"two bytes, the smallest", "\xc2\x80", {0x80}},
      {"three bytes", "\xe2\x94\x8c", {0x250C}},
      {"four bytes, the largest", "\xf4\x8f\xbf\xbf", {0x10FFFF}},
      {"overlong two-byte forms", "\xc0\x80\xc1\xbf", {}},
      {"overlong three-byte form", "\xe0\x80\xaf", {}},
      {"overlong four-byte form", "\xf0\x8f\xbf\xbf", {}},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", {}},
      {"lead bytes no form has", "\xf5\x80\xf8\x80\xff", {}},
      {"surrogates", "\xed\xa0\x80\xed\xbf\xbf", {}},
      {"stray continuation bytes",
       "\x80\xbf"
       "z",
       {U'z'}},
      {"broken off by ASCII",
       "\xe2\x94"
       "6",
       {U'6'}},
      {"broken off by a new character", "\xe2\xc3\xa9", {0xE9}},
      {"last of the surrogates' neighbours", "\xed\x9f\xbf\xee\x80\x80", {0xD7FF, 0xE000}},
  };
  for (const auto& c : cases) EXPECT_EQ(Decode(c.bytes), c.want) << c.name;
}

TEST(Utf8Decoder, ReadsBackWhatTheEncoderWrites) {
  std::string bytes;
  // These sit at the borders between lengths: 0x7F is the last value of one byte and 0x80 the
  // first of two, 0x7FF and 0x800 part two from three, 0xFFFF and 0x10000 three from four.
  const std::vector<char32_t> cps = {0x20, 0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF};
  for (char32_t cp : cps) AppendUtf8(bytes, cp);
  EXPECT_EQ(Decode(bytes), cps);
}

TEST(Utf8Decoder, SaysWhenACharacterIsStarted) {
  Utf8Decoder d;
  EXPECT_FALSE(d.pending());
  d.Feed(0xE2);
  EXPECT_TRUE(d.pending());
  // 0xE2 starts a three-byte character, so 0x94 can follow and an ASCII digit cannot. After Reset
  // the same 0x94 belongs to nothing.
  EXPECT_TRUE(d.Continues(0x94));
  EXPECT_FALSE(d.Continues('6'));
  d.Reset();
  EXPECT_FALSE(d.pending());
  EXPECT_FALSE(d.Continues(0x94));
}

// What cat -v makes of bytes: the independent account of each control byte
// and each byte that is no UTF-8.
std::string CatV(const std::string& bytes) {
  korvanda::testing::TempDir dir;
  // The bytes go through a file because a command line cannot carry a zero byte and the shell
  // would interpret others.
  dir.Write("in", bytes);
  const std::string command = "cat -v '" + (dir.path() / "in").string() + "'";
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) return "(no cat)";
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  ::pclose(p);
  return out;
}

TEST(VisibleText, EachLoneByteAsCatVShowsIt) {
  // Every byte on a line of its own: alone, no byte from 0x80 up is UTF-8.
  std::string bytes;
  for (int b = 0; b < 256; ++b) {
    // The line end is the separator here, and both sides pass it through as it is.
    if (b == '\n') continue;
    bytes += static_cast<char>(b);
    bytes += '\n';
  }
  EXPECT_EQ(VisibleText(bytes), CatV(bytes));
}

TEST(VisibleText, UTF8StaysButItsControlsAndBrokenFormsAreShown) {
  struct Case {
    const char* what;
    std::string in, out;
  };
  // M- stands for a byte's top bit, with the rest shown as ASCII: 0xC0 becomes M-@ and 0xAF
  // becomes M-/. A control that is valid UTF-8 is shown by its code point instead, so C2 9B is one
  // M-^[ and its C2 does not appear.
  const Case cases[] = {
      {"letters and a tab", "Zürich\t€ 𝄞", "Zürich\t€ 𝄞"},
      {"an OSC title", "\x1b]0;owned\x07 x", "^[]0;owned^G x"},
      {"CSI as a C1 control in UTF-8",
       "\xc2\x9b"
       "2J",
       "M-^[2J"},
      {"a no-break space is no control", "\xc2\xa0", "\xc2\xa0"},
      {"an overlong slash", "\xc0\xaf", "M-@M-/"},
      {"a surrogate", "\xed\xa0\x80", "M-mM- M-^@"},
      {"a character cut short", "\xe2\x82", "M-bM-^B"},
      {"CR and Del", "a\r\x7f", "a^M^?"},
  };
  for (const Case& c : cases) EXPECT_EQ(VisibleText(c.in), c.out) << c.what;
}

}  // namespace
}  // namespace korvanda::machine
