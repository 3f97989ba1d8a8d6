#include "data/pretest_scan.h"
#include "data/usual_day.h"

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

// The usual layout, checked and read a word at a time, rejects a wrong byte
// at any of its fifteen places whatever its value, and any number outside 1
// to 39 at any of the five places; it reads what a byte-wise walk reads.
TEST(UsualNumbers, EveryPlaceAndByteAgreeWithAByteWiseReading) {
  const auto bytewise = [](const std::string& t, data::FirstFive& f) {
    for (std::size_t at = 0; at < 15; at += 3) {
      if (t[at] != (at == 0 ? ' ' : '-') || !data::IsDigit(t[at + 1]) || !data::IsDigit(t[at + 2])) return false;
    }
    f = data::FirstFive{};
    for (std::size_t at = 1; at < 15; at += 3) {
      const int value = (t[at] - '0') * 10 + (t[at + 1] - '0');
      if (value < 1 || value > 39) return false;
      f.numbers[f.count++] = static_cast<std::uint8_t>(value);
    }
    return true;
  };
  const auto agree = [&](const std::string& t, const std::string& what) {
    data::FirstFive word, bytes;
    const bool by_word = data::plain_line::UsualNumbers(t.data(), word);
    ASSERT_EQ(by_word, bytewise(t, bytes)) << what;
    if (by_word) {
      EXPECT_EQ(Numbers(word), Numbers(bytes)) << what;
    }
  };
  const std::string usual = " 05-12-01-39-10";
  for (std::size_t place = 0; place < usual.size(); ++place) {
    for (int byte = 0; byte < 256; ++byte) {
      std::string t = usual;
      t[place] = static_cast<char>(byte);
      agree(t, "place " + std::to_string(place) + " byte " + std::to_string(byte));
    }
  }
  for (std::size_t at = 1; at < 15; at += 3) {
    for (int value = 0; value < 100; ++value) {
      std::string t = usual;
      t[at] = static_cast<char>('0' + value / 10);
      t[at + 1] = static_cast<char>('0' + value % 10);
      agree(t, "number at " + std::to_string(at) + " " + std::to_string(value));
    }
  }
}

// A line read with its kind expected (two vector compares when it ends in
// CR LF) reads as it does without: every byte of every kind's line, at every
// place, any value; and with each other kind expected.
TEST(UsualPretestLine, TheExpectedKindReadsAsTheGeneralReading) {
  const auto read = [](const std::string& text, int expected) {
    data::PlainLine line;
    const std::size_t n = data::UsualPretestLine(text, line, expected);
    if (n == 0) return std::string("none");
    return std::to_string(n) + " kind " + std::to_string(line.kind) + " at " + std::to_string(line.numbers_at) +
           " item " + std::string(line.item) + ": " + Numbers(line.numbers);
  };
  const std::vector<std::string> heads = {"FIRST", "SECOND", "THIRD", "FOURTH", "FIFTH"};
  for (std::size_t k = 0; k < heads.size(); ++k) {
    for (const std::string end : {"\r\nX", "\nX", "\rX", "\r\n"}) {
      const std::string usual = heads[k] + " PRE-TEST: 05-12-01-39-10" + end;
      for (std::size_t place = 0; place < usual.size(); ++place) {
        for (int byte = 0; byte < 256; ++byte) {
          std::string t = usual;
          t[place] = static_cast<char>(byte);
          const std::string general = read(t, 0);
          for (int expected = 1; expected <= 5; ++expected) {
            ASSERT_EQ(read(t, expected), general)
                << heads[k] << " place " << place << " byte " << byte << " expected " << expected;
          }
        }
      }
      // Shorter than the line: the end of the text comes first.
      for (std::size_t size = 0; size < usual.size(); ++size) {
        const std::string t = usual.substr(0, size);
        EXPECT_EQ(read(t, static_cast<int>(k) + 1), read(t, 0)) << heads[k] << " size " << size;
      }
    }
  }
}

// A whole usual day read at once: what it carries, its lines and the bytes it
// takes; anything off the layout, to the byte, is left to the item reading.
TEST(ReadUsualDay, TakesTheUsualLayoutOnly) {
  const std::string head = "THURSDAY, JUNE 15, 2023\r\nDRAWING MACHINE 2\r\nBALL SET: C\r\n";
  const std::string line = "FIRST PRE-TEST: 04-01-03-27-29\r\n";
  const std::string fifth = "FIFTH PRE-TEST: 39-15-07-27-20\r\n";
  struct Case {
    std::string text;
    std::size_t taken;  // bytes; 0: not a usual day
    std::string read;   // date machine set, then each line's kind and numbers, then the empty lines
  };
  const std::vector<Case> cases = {
      {head + line + fifth + "\r\n" + head, head.size() + line.size() + fifth.size() + 2,
       "06/15/23 2 C | 1: 4 1 3 27 29 | 5: 39 15 7 27 20 | empty 1"},
      {"MONDAY, MAY 5, 1998\nDRAWING MACHINE 1\nBALL SET: I\n\n\nX", 52, "05/05/98 1 I | empty 2"},
      {"SUNDAY, SEPTEMBER 05, 1999\rDRAWING MACHINE 3\rBALL SET: A\r" + line, 57 + line.size(),
       "09/05/99 3 A | 1: 4 1 3 27 29"},
      // Numbers outside 1 to 39 end the lines the day takes.
      {head + line + "SECOND PRE-TEST: 04-40-03-27-29\r\n", head.size() + line.size(), "06/15/23 2 C | 1: 4 1 3 27 29"},
      {"Thursday, JUNE 15, 2023\r\nDRAWING MACHINE 2\r\nBALL SET: C\r\n" + line, 0, ""},
      {"THURSDAY, JUNE 15, 2023 \r\nDRAWING MACHINE 2\r\nBALL SET: C\r\n" + line, 0, ""},
      {"THURSDAY, JUNE 15, 23\r\nDRAWING MACHINE 2\r\nBALL SET: C\r\n" + line, 0, ""},
      {"THURSDAY, JUNE 155, 2023\r\nDRAWING MACHINE 2\r\nBALL SET: C\r\n" + line, 0, ""},
      {"THURSDAY,JUNE 15, 2023\r\nDRAWING MACHINE 2\r\nBALL SET: C\r\n" + line, 0, ""},
      {"FUNDAY, JUNE 15, 2023\r\nDRAWING MACHINE 2\r\nBALL SET: C\r\n" + line, 0, ""},
      {"THURSDAY, JUNO 15, 2023\r\nDRAWING MACHINE 2\r\nBALL SET: C\r\n" + line, 0, ""},
      {"THURSDAY, JUNE 15, 2023\r\nDRAWING MACHINE 4\r\nBALL SET: C\r\n" + line, 0, ""},
      {"THURSDAY, JUNE 15, 2023\r\nDRAWING MACHINE 2 \r\nBALL SET: C\r\n" + line, 0, ""},
      {"THURSDAY, JUNE 15, 2023\r\nDRAWING MACHINE 2\r\nBALL SET: J\r\n" + line, 0, ""},
      {"THURSDAY, JUNE 15, 2023\r\nDRAWING MACHINE 2\r\nSET: C\r\n" + line, 0, ""},
      // Other layouts of the pre-test lines: numbers without leading zeros,
      // blanks for dashes, fewer numbers, a blank last, LF line ends.
      {head + "FIRST PRE-TEST: 4-1-3-27-9\r\nSECOND PRE-TEST: 04 01 03 27 29 \r\nTHIRD PRE-TEST: 5\r\nXXXXXXXXXXXXXXXX",
       head.size() + 81, "06/15/23 2 C | 1: 4 1 3 27 9 | 2: 4 1 3 27 29 | 3: 5"},
      {"MONDAY, MAY 5, 1998\nDRAWING MACHINE 1\nBALL SET: I\n"
       "FIRST PRE-TEST: 04-01-03-27-29\nFIFTH PRE-TEST: 1 2\n\nXXXXXXXXXXXXXXXX",
       102, "05/05/98 1 I | 1: 4 1 3 27 29 | 5: 1 2 | empty 1"},
      // A CR last could be half of a CR LF: the day is not taken whole.
      {head.substr(0, head.size() - 1), 0, ""},
  };
  for (const Case& c : cases) {
    data::UsualDay day;
    const std::size_t taken = data::ReadUsualDay(c.text, day);
    EXPECT_EQ(taken, c.taken) << c.text;
    if (taken == 0 || taken != c.taken) continue;
    std::string read = std::string(day.date.data(), 8) + " " + day.machine + " " + day.set;
    for (std::size_t i = 0; i < day.lines; ++i) {
      read += " | " + std::to_string(day.kinds[i]) + ": " + Numbers(day.numbers[i]);
      EXPECT_EQ(std::string(day.chars[i], 15).substr(0, 1), " ");
    }
    if (day.empty_lines > 0) read += " | empty " + std::to_string(day.empty_lines);
    EXPECT_EQ(read, c.read) << c.text;
  }
  // At most eight lines: the rest are read one at a time.
  std::string many = head;
  for (int i = 0; i < 10; ++i) many += line;
  data::UsualDay day;
  EXPECT_EQ(data::ReadUsualDay(many, day), head.size() + 8 * line.size());
  EXPECT_EQ(day.lines, 8);
}

// The reader keeps the layout the last days needed; a day read after days
// in other layouts reads as it does alone.
TEST(ReadUsualDay, ADayReadsTheSameAfterDaysInOtherLayouts) {
  const std::string head = "THURSDAY, JUNE 15, 2023\r\nDRAWING MACHINE 2\r\nBALL SET: C\r\n";
  const std::vector<std::string> days = {
      head + "FIRST PRE-TEST: 4-1-3-27-9\r\nSECOND PRE-TEST: 4 1 3 27 29\r\n\r\n",
      head + "FIRST PRE-TEST: 04-01-03-27-29\r\nSECOND PRE-TEST: 14-11-13-27-39\r\n\r\n",
      head + "FIRST PRE-TEST: 04-40-03-27-29\r\nSECOND PRE-TEST: 4-1\r\n\r\n",
      head + "FIRST PRE-TEST: 04-01-03-27-29-30\r\nSECOND PRE-TEST: 004-1-3-27-29\r\n\r\n",
      head + "FIRST PRE-TEST: 04 -01-03-27-29 \r\nFIFTH PRE-TEST: 1  2\r\n\r\n",
  };
  const auto read = [](const std::string& text, data::UsualDay& day) {
    std::string out = std::to_string(data::ReadUsualDay(text, day)) + ":";
    for (std::size_t i = 0; i < day.lines; ++i) {
      out += " " + std::to_string(day.kinds[i]) + "=" + Numbers(day.numbers[i]) + " [" +
             std::string(day.chars[i], day.sizes[i]) + "]";
    }
    return out + " empty " + std::to_string(day.empty_lines);
  };
  data::UsualDay kept;
  for (int round = 0; round < 2; ++round) {
    for (const std::string& text : days) {
      data::UsualDay alone;
      EXPECT_EQ(read(text, kept), read(text, alone)) << text;
    }
  }
}

}  // namespace
}  // namespace korvanda
