#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "data/drawings.h"
#include "data/text_pieces.h"
#include "machine/textfile.h"
#include "tests/data/reference.h"
#include "tests/data/shipped_files.h"
#include "tests/support/harness.h"

namespace korvanda {
namespace {

using testing::ClassOf;

using testing::ShippedFiles;

TEST(NormaliseNumbers, PiecesOfOneOrTwoCharactersEachFollowedByABlank) {
  struct Case {
    std::string_view in, out;
  };
  for (const Case& c :
       {Case{" 5-12-19-25-33", "5 12 19 25 33 "}, Case{"05-12-19-25-33", "05 12 19 25 33 "}, Case{"12-x3", "12 x3 "},
        Case{"123", "12 3 "}, Case{"5,12 19", "5 12 19 "}, Case{"", ""}, Case{" - , ", ""}, Case{"ab", "a b "},
        Case{"7", "7 "}, Case{"1.5", "1 .5 "}, Case{"0-40", "0 40 "}}) {
    EXPECT_EQ(data::NormaliseNumbers(c.in), c.out) << c.in;
    EXPECT_EQ(reference::Normalise(c.in), c.out) << c.in;
  }
}

TEST(ConvertWinningText, DrawingItemsBecomeDateAndNormalisedNumbers) {
  struct Case {
    std::string drova, winums;
  };
  const Case cases[] = {
      {"01/07/98  5-12-19-25-33\r\n", "01/07/98 5 12 19 25 33 \r\n"},
      {"01/07/98 05-12-19-25-33", "01/07/98 05 12 19 25 33 \r\n"},
      // Commas split the line: only its first item is a drawing.
      {"01/07/98 5,12,19,25,33\r\n", "01/07/98 5 \r\n"},
      // Headings, one-digit months and payout lines are skipped.
      {"VELOR DROVA\r\nDATE  NUMBERS\r\n1/07/98 1-2-3-4-5\r\n$1,000\r\n01/07/98 1-2-3-4-5\r\n",
       "01/07/98 1 2 3 4 5 \r\n"},
      // The marker anywhere in an item ends the conversion; in capitals it does not.
      {"01/07/98 1-2-3-4-5\r\nsee the payoff history below\r\n01/03/98 6-7-8-9-10\r\n", "01/07/98 1 2 3 4 5 \r\n"},
      {"01/07/98 1-2-3-4-5\r\nPAYOFF HISTORY\r\n01/03/98 6-7-8-9-10\r\n",
       "01/07/98 1 2 3 4 5 \r\n01/03/98 6 7 8 9 10 \r\n"},
      // Exactly eight characters: the date alone.
      {"01/07/98\r\n", "01/07/98\r\n"},
      // A quoted item keeps its trailing blanks until the drawing is trimmed.
      {"\"01/07/98 1-2  \"\r\n", "01/07/98 1 2 \r\n"},
      // Another separator than a blank stays in character 9 and is a piece.
      {"01/07/98x3-4", "01/07/98xx3 4 \r\n"},
      {"01/07/98  12-x3-123-0-40", "01/07/98 12 x3 12 3 0 40 \r\n"},
      {"\r\n\r\n", ""},
      {"no drawings here", ""},
      // Near the usual layout: three digits, a double dash, trailing blanks,
      // a lone CR, and a line longer than the usual.
      {"01/07/98  5-123-7\r\n", "01/07/98 5 12 3 7 \r\n"},
      {"01/07/98  5--7  \r01/08/98 1\n", "01/07/98 5 7 \r\n01/08/98 1 \r\n"},
      {"01/07/98" + std::string(60, ' ') + "1-2\r\n", "01/07/98 1 2 \r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(data::ConvertWinningText(c.drova), c.winums) << c.drova;
    EXPECT_EQ(reference::Convert(c.drova).bytes, c.winums) << c.drova;
  }
}

// A text with any of a few bytes at any place from the ninth converts as
// the reference does and feeds the date index what it reads back from the
// bytes written.
void ExpectEveryByteChangedConvertsAsTheReference(const std::string& usual) {
  for (std::size_t place = 8; place < usual.size(); ++place) {
    for (const char byte : std::string("0359-4 \r\n,x")) {
      std::string text = usual;
      text[place] = byte;
      const reference::Outcome ref = reference::Convert(text);
      const data::WinningItems no_file = data::WinningItemsOf({});
      data::WinningDateIndex fed(no_file, data::WinningDateIndex::Fed{});
      std::string bytes;
      ASSERT_EQ(ClassOf([&] { bytes = data::ConvertWinningText(text, &fed); }), ref.failure) << text;
      if (ref.failure != 0) continue;
      ASSERT_EQ(bytes, ref.bytes) << text;
      const data::WinningItems written = data::WinningItemsOf(bytes);
      ASSERT_TRUE(fed == data::WinningDateIndex(written)) << text;
    }
  }
}

const std::vector<std::string> kAscendingLayouts = {"10-21-29-36-39", "7-21-29-36-39", "1-7-29-36-39",
                                                    "1-2-3-36-39",    "1-2-3-4-39",    "1-2-3-4-5"};

// The five numbers in ascending order, some of one digit and then the rest
// of two, are read as a pattern: every such layout, with any of a few bytes
// at any place, converts as the reference does and feeds the date index
// what it reads back from the bytes written.
TEST(ConvertWinningText, AscendingLayoutsWithAByteChangedConvertAsTheReference) {
  for (const std::string& numbers : kAscendingLayouts) {
    ExpectEveryByteChangedConvertsAsTheReference("06/15/23  " + numbers + "\r\n06/14/23  6-22-29-31-34\r\n");
  }
}

// The same layouts with blanks for the dashes, or ended by LF, have
// patterns of their own.
TEST(ConvertWinningText, AscendingLayoutsWithBlanksOrLfConvertAsTheReference) {
  for (std::string numbers : kAscendingLayouts) {
    ExpectEveryByteChangedConvertsAsTheReference("06/15/23  " + numbers + "\n06/14/23  6-22-29-31-34\n");
    std::replace(numbers.begin(), numbers.end(), '-', ' ');
    for (const std::string end : {"\r\n", "\n"}) {
      ExpectEveryByteChangedConvertsAsTheReference("06/15/23  " + numbers + end + "06/14/23  6 22 29 31 34" + end);
    }
  }
}

TEST(ConvertWinningFile, FailuresLeaveThePreviousWinumsIntact) {
  struct Case {
    const char* drova;  // nullptr: no Drova.TXT
    int code;
  };
  for (const Case& c :
       {Case{nullptr, 53}, Case{"01/07/9 1\r\n01/07/98 1-2-3-4-5", 0}, Case{"01/07/9\r\n", 5}, Case{"01/07", 5}}) {
    testing::Harness h;
    h.dir.Write("WINUMS.DTA", "previous\r\n");
    if (c.drova) h.dir.Write("drova.txt", c.drova);
    EXPECT_EQ(ClassOf([&] { data::ConvertWinningFile(h.pc.files); }), c.code) << (c.drova ? c.drova : "missing");
    if (c.code != 0) {
      EXPECT_EQ(h.dir.Read("WINUMS.DTA"), "previous\r\n");
    }
  }
}

TEST(ConvertWinningFile, AnEmptyHistoryGivesAnEmptyWinums) {
  for (const char* drova : {"",
                            "\x1a"
                            "01/07/98 1-2-3-4-5",
                            "VELOR DROVA\r\nDATE  NUMBERS\r\n", "\r\n"}) {
    testing::Harness h;
    h.dir.Write("WINUMS.DTA", "previous\r\n");
    h.dir.Write("Drova.TXT", drova);
    data::ConvertWinningFile(h.pc.files);
    EXPECT_EQ(h.dir.Read("WINUMS.DTA"), "") << drova;
    data::WinningData w;
    data::LoadWinningList(h.pc.files, w);
    EXPECT_EQ(w.count, 0) << drova;
    EXPECT_EQ(w.list, std::vector<std::string>{""}) << drova;
    EXPECT_EQ(w.update_line, "Last UpDate of Data Files was ") << drova;
  }
}

TEST(ConvertWinningFile, AShortDrawingNamesItsLineAndWhatIsWrong) {
  struct Case {
    std::string_view drova, why;
  };
  const Case cases[] = {
      {"01/07/9\r\n", "Drova.TXT line 1: the drawing \"01/07/9\" is shorter than its date (MM/DD/YY)"},
      {"VELOR DROVA\r\n01/07/98 1-2-3-4-5\r\n01/03/9\r\n",
       "Drova.TXT line 3: the drawing \"01/03/9\" is shorter than its date (MM/DD/YY)"},
      {"A\nB\rC\r\n\r\n01/0", "Drova.TXT line 5: the drawing \"01/0\" is shorter than its date (MM/DD/YY)"},
      {"x, 01/07\r\n", "Drova.TXT line 1: the drawing \"01/07\" is shorter than its date (MM/DD/YY)"},
  };
  for (const Case& c : cases) {
    testing::Harness h;
    h.dir.Write("Drova.TXT", c.drova);
    // From the file whole, in chunks of three bytes side by side, and from the text.
    for (const int way : {0, 1, 2}) {
      try {
        if (way == 0) {
          data::ConvertWinningFile(h.pc.files);
        } else if (way == 1) {
          data::ConvertWinningFile(h.pc.files, nullptr, data::LoadSplit{3, 2});
        } else {
          data::ConvertWinningText(c.drova);
        }
        ADD_FAILURE() << c.drova;
      } catch (const machine::Failure& f) {
        EXPECT_EQ(f.what(), c.why) << way;
        EXPECT_EQ(f.error_class(), machine::ErrorClass::Other);
      }
    }
  }
}

TEST(LoadWinningList, EntriesCountEmptyEntryAfterAndUpdateLine) {
  testing::Harness h;
  h.dir.Write("Drova.TXT", "01/07/98  5-12-19-25-33\r\n01/03/98 05-1-2-3-4\r\n12/30/97 1-2-3-4-5\r\n");
  data::ConvertWinningFile(h.pc.files);
  EXPECT_EQ(h.dir.Read("WINUMS.DTA"), "01/07/98 5 12 19 25 33 \r\n01/03/98 05 1 2 3 4 \r\n12/30/97 1 2 3 4 5 \r\n");
  data::WinningData w;
  w.list = {"stale", "entries", "here", "and", "more"};
  data::LoadWinningList(h.pc.files, w);
  EXPECT_EQ(w.count, 3);
  EXPECT_EQ(w.list,
            (std::vector<std::string>{"01/07/98 5 12 19 25 33", "01/03/98 05 1 2 3 4", "12/30/97 1 2 3 4 5", ""}));
  EXPECT_EQ(w.update_line, "Last UpDate of Data Files was 01/07/98");

  std::filesystem::remove(h.dir.path() / "WINUMS.DTA");
  EXPECT_EQ(ClassOf([&] { data::LoadWinningList(h.pc.files, w); }), 53);
}

TEST(ConvertWinningFile, ShippedHistoryConvertsEveryDrawingNewestFirst) {
  testing::Harness h;
  std::filesystem::copy_file(ShippedFiles() / "Drova.TXT", h.dir.path() / "Drova.TXT");
  data::ConvertWinningFile(h.pc.files);
  const std::string winums = h.dir.Read("WINUMS.DTA");
  EXPECT_EQ(winums, reference::Convert(h.dir.Read("Drova.TXT")).bytes);
  data::WinningData w;
  data::LoadWinningList(h.pc.files, w);
  EXPECT_EQ(w.count, 10723);
  EXPECT_EQ(w.list[0], "06/15/23 7 21 29 36 39");
  EXPECT_EQ(w.list[10722], "02/04/92 5 8 10 30 38");
  EXPECT_EQ(w.list[10723], "");
  EXPECT_EQ(w.update_line, "Last UpDate of Data Files was 06/15/23");
}

// The conversion keeps the date index it fed only for a WINUMS.DTA it left
// as it was, changed long enough ago that a change now would show; the load
// takes it only while the file is still that one.
TEST(ConvertWinningFile, KeepsItsDateIndexForTheLoadOnlyWhileWinumsIsAsItFound) {
  testing::Harness h;
  h.dir.Write("Drova.TXT", "01/07/98  5-12-19-25-33\r\n01/06/98  1-2-3-4-5\r\n");
  h.dir.Write("PreDrova.TXT", "WEDNESDAY, JANUARY 7, 1998\r\nDRAWING MACHINE 1\r\nBALL SET: A\r\n");
  data::WinningIndexKept kept;
  data::ConvertWinningFile(h.pc.files, &kept);
  EXPECT_FALSE(kept.index) << "WINUMS.DTA written just now";
  data::ConvertWinningFile(h.pc.files, &kept);
  EXPECT_FALSE(kept.index) << "WINUMS.DTA unchanged, but changed a moment ago";
  h.pc.files.set_settle_ns(0);  // as if its change lay far back
  data::ConvertWinningFile(h.pc.files, &kept);
  ASSERT_TRUE(kept.index);
  EXPECT_TRUE(*kept.index == data::WinningDateIndex(data::WinningItemsOfFile(h.pc.files)));

  const auto winning_count = [&](data::WinningIndexKept* with, int number) {
    auto counts = std::make_unique<data::DrawingCountTable>();
    data::BuildBallSetFileAndCounts(h.pc.files, *counts, {}, {}, {}, with);
    return counts->Count(1, 1, 0, 1, number);
  };
  EXPECT_EQ(winning_count(&kept, 5), 1);
  // WINUMS.DTA written anew since: the load reads it, not the index kept.
  h.dir.Write("WINUMS.DTA", "01/07/98 9 10 11 12 13 \r\n");
  EXPECT_EQ(winning_count(&kept, 5), 0);
  EXPECT_EQ(winning_count(&kept, 9), 1);
}

}  // namespace
}  // namespace korvanda

namespace korvanda {
namespace {

TEST(NumberPieces, AValueIsARunOfDigitsAndNothingElse) {
  const std::pair<std::string_view, std::optional<int>> cases[] = {
      {"7", 7},
      {"07", 7},
      {"39", 39},
      {"0", 0},
      {"2023", 2023},
      {"", {}},
      {"x9", {}},
      {"1x", {}},
      {"-1", {}},
      {"+1", {}},
      {" 1", {}},
      {"1 ", {}},
      {"99999999999", {}},
      {"000000000005", 5},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(data::NumberOf(text), want) << text;
}

TEST(NumberPieces, SplitsAsTheReadersDo) {
  struct Case {
    std::string_view text;
    bool digits_only;
    std::string_view expected;  // pieces joined by '|'
  };
  const Case cases[] = {
      {"7-21-29-36-39", false, "7|21|29|36|39"},
      {" 5 12,19", false, "5|12|19"},
      {"123", false, "12|3"},
      {"a1b", false, "a1|b"},
      {"x7-21", true, "7|21"},
      {"", false, ""},
      {"---", false, ""},
  };
  for (const Case& c : cases) {
    std::string got;
    auto add = [&](std::string_view p) {
      if (!got.empty()) got += '|';
      got += p;
      return true;
    };
    if (c.digits_only) {
      data::ForEachNumberPiece(c.text, data::NonDigitsSeparate{}, add);
    } else {
      data::ForEachNumberPiece(c.text, data::SeparatedBy{" -,"}, add);
    }
    EXPECT_EQ(got, c.expected) << c.text;
  }
  int seen = 0;
  data::ForEachNumberPiece("1 2 3", data::SeparatedBy{" "}, [&](std::string_view) { return ++seen < 2; });
  EXPECT_EQ(seen, 2);
}

}  // namespace
}  // namespace korvanda
