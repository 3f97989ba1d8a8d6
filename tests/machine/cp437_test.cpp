#include "machine/cp437.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvanda::platform {
namespace {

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
  const std::vector<char32_t> cps = {0x20, 0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF};
  for (char32_t cp : cps) AppendUtf8(bytes, cp);
  EXPECT_EQ(Decode(bytes), cps);
}

TEST(Utf8Decoder, SaysWhenACharacterIsStarted) {
  Utf8Decoder d;
  EXPECT_FALSE(d.pending());
  d.Feed(0xE2);
  EXPECT_TRUE(d.pending());
  EXPECT_TRUE(d.Continues(0x94));
  EXPECT_FALSE(d.Continues('6'));
  d.Reset();
  EXPECT_FALSE(d.pending());
  EXPECT_FALSE(d.Continues(0x94));
}

}  // namespace
}  // namespace korvanda::platform
