#include "data/pretest_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace korvanda {
namespace {

std::string Numbers(const data::FirstFive& f) {
  std::string out;
  for (int i = 0; i < f.count; ++i) out += (i ? " " : "") + std::to_string(f.numbers[static_cast<std::size_t>(i)]);
  return out;
}

// The marks as one line: month, the markers present, kind, where plain
// numbers start and the numbers.
std::string Line(const data::Marks& m) {
  std::string out = "month " + std::to_string(m.month);
  if (m.set) out += " set";
  if (m.pretest) out += " pretest";
  if (m.machine) out += " machine";
  out += " kind " + std::to_string(m.kind);
  if (m.numbers_at != 0) out += " plain " + std::to_string(m.numbers_at) + ": " + Numbers(m.numbers);
  return out;
}

TEST(ItemScanner, MarksOfTheItemsOfAPretestFile) {
  struct Case {
    std::string_view item, marks;
  };
  const Case cases[] = {
      {"FIRST PRE-TEST: 04-01-03-27-29", "month 0 pretest kind 1 plain 15: 4 1 3 27 29"},
      {"SECOND PRE-TEST: 00-40-39-01-99", "month 0 pretest kind 2 plain 16: 39 1"},
      {"FIFTH PRE-TEST:  5-12 19--25-3", "month 0 pretest kind 5 plain 15: 5 12 19 25 3"},
      {"FOURTH PRE-TEST: 1-2-3-4-5-6-7", "month 0 pretest kind 4 plain 16: 1 2 3 4 5"},
      {"THIRD PRE-TEST: 123", "month 0 pretest kind 3 plain 15: 12 3"},
      {"THIRD PRE-TEST:", "month 0 pretest kind 3 plain 15: "},
      // Not plain: other characters after the head, or another head.
      {"FIRST PRE-TEST: 05-12-X9", "month 0 pretest kind 1"},
      {"FIRST PRE-TEST 05-12", "month 0 pretest kind 1"},
      {"FIRST PRE-TEST: 05 SET: A", "month 0 set pretest kind 1"},
      {"SIXTH PRE-TEST: 1", "month 0 pretest kind 0"},
      {"FIR PRE-TEST", "month 0 pretest kind 1"},
      {"FIRS", "month 0 kind 1"},
      // Months: the first in calendar order that the item holds.
      {"WEDNESDAY", "month 0 kind 0"},
      {"JANUARY 7", "month 1 kind 0"},
      {"MAY AND MARCH", "month 3 kind 0"},
      {"DECEMBER 30", "month 12 kind 0"},
      {"JUN", "month 0 kind 0"},
      {"DRAWING MACHINE 2", "month 0 machine kind 0"},
      {"THE DRAWING MACHINE 3", "month 0 machine kind 0"},
      {"DRAWING MACHIN 3", "month 0 kind 0"},
      {"BALL SET: C", "month 0 set kind 0"},
      {"SET:", "month 0 set kind 0"},
      {"SET :", "month 0 kind 0"},
      {"SEPTEMBER SET: A", "month 9 set kind 0"},
      {"", "month 0 kind 0"},
      {"1998", "month 0 kind 0"},
  };
  data::ItemScanner scanner;
  // Twice: the second time from what the scanner remembers.
  for (int pass = 0; pass < 2; ++pass) {
    for (const Case& c : cases) {
      EXPECT_EQ(Line(scanner.Scan(c.item)), c.marks) << c.item;
      const data::Marks words = data::ScanWords(c.item);
      EXPECT_EQ(words.month, scanner.Scan(c.item).month) << c.item;
    }
  }
}

// The plain items' own walk over their numbers cuts what the one splitter cuts.
TEST(PlainNumbers, AgreeWithTheNumberPieceSplitterOnDigitsDashesAndBlanks) {
  std::mt19937 rng(13);
  const std::string alphabet = "0123456789- ";
  for (int run = 0; run < 20000; ++run) {
    std::string text;
    const int n = std::uniform_int_distribution<int>(0, 24)(rng);
    for (int i = 0; i < n; ++i)
      text += alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(rng)];
    if (run % 3 == 0) text = " " + std::to_string(rng() % 100) + "-" + std::to_string(rng() % 100) + "-05-12-39";
    data::FirstFive plain;
    ASSERT_TRUE(data::PlainNumbers(text, plain)) << text;
    EXPECT_EQ(Numbers(plain), Numbers(data::NormalisedFirstFive(text))) << text;
  }
  data::FirstFive f;
  for (const std::string_view other : {"05-x", "5,12", "5.1", "05-12-19-25-3A"})
    EXPECT_FALSE(data::PlainNumbers(other, f)) << other;
}

// The usual layout, checked a word at a time, rejects a wrong byte at any of
// its fifteen places, whatever its value, and reads what a byte-wise walk
// reads otherwise.
TEST(UsualNumbers, EveryPlaceAndByteAgreeWithAByteWiseReading) {
  const std::string usual = " 05-12-00-39-40";
  const auto bytewise = [](const std::string& t, data::FirstFive& f) {
    for (std::size_t at = 0; at < 15; at += 3) {
      if (t[at] != (at == 0 ? ' ' : '-') || !data::IsDigit(t[at + 1]) || !data::IsDigit(t[at + 2])) return false;
    }
    f = data::FirstFive{};
    for (std::size_t at = 1; at < 15; at += 3) {
      const int value = (t[at] - '0') * 10 + (t[at + 1] - '0');
      if (value >= 1 && value <= 39) f.numbers[f.count++] = static_cast<std::uint8_t>(value);
    }
    return true;
  };
  for (std::size_t place = 0; place < usual.size(); ++place) {
    for (int byte = 0; byte < 256; ++byte) {
      std::string t = usual;
      t[place] = static_cast<char>(byte);
      data::FirstFive word, bytes;
      const bool by_word = data::plain_line::UsualNumbers(t.data(), word);
      ASSERT_EQ(by_word, bytewise(t, bytes)) << "place " << place << " byte " << byte;
      if (by_word) {
        EXPECT_EQ(Numbers(word), Numbers(bytes)) << "place " << place << " byte " << byte;
      }
    }
  }
}

}  // namespace
}  // namespace korvanda
