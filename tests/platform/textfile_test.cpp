#include "platform/textfile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "tests/support/harness.h"

namespace korvanda {
namespace {

using platform::ItemReader;
using platform::LineReader;
using V = std::vector<std::string>;

// AtEnd is asked before each Next, since Next raises an error once nothing is left. Each item is
// copied into a string of its own.
V AllItems(std::string_view text) {
  V out;
  ItemReader r(text);
  while (!r.AtEnd()) out.emplace_back(r.Next());
  return out;
}

V AllLines(std::string_view text) {
  V out;
  LineReader r(text);
  while (!r.AtEnd()) out.emplace_back(r.Next());
  return out;
}

using testing::ClassOf;

TEST(ItemReader, SplitsAtCommasAndLineEndsAndTrimsBlanks) {
  struct Case {
    std::string_view text;
    V items;
  };
  const Case cases[] = {
      {"WEDNESDAY, JANUARY 7, 1998\r\n", {"WEDNESDAY", "JANUARY 7", "1998"}},
      {"  01/07/98  5-12-19-25-33   \r\nnext", {"01/07/98  5-12-19-25-33", "next"}},
      {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
      {"a\n\nb\n", {"a", "", "b"}},           // an empty line is an empty item
      {"a,\r\nb", {"a", "", "b"}},            // so is the end of a line after a comma
      {"a,,b", {"a", "", "b"}},
      {"   ", {""}},                          // blanks alone: one empty item, then the end
      {"\"x, y \",z", {"x, y ", "z"}},        // quotes keep commas and blanks, and are dropped
      {"  \"q\" tail, next", {"q", "next"}},  // after the closing quote: dropped up to the comma
      {"\"open, quote\r\nnext", {"open, quote", "next"}},  // an open quote ends with its line
      {"a\"b\",c", {"a\"b\"", "c"}},          // a quote inside an item is an ordinary character
      {"one\x1a two, three", {"one"}},         // Ctrl-Z ends the text
      {"\x1a", {}},
      {"", {}},
      {"last", {"last"}},
  };
  for (const Case& c : cases) EXPECT_EQ(AllItems(c.text), c.items) << c.text;
}

TEST(ItemReader, ReadingPastTheEndRaisesTheLastClass) {
  ItemReader empty("");
  EXPECT_TRUE(empty.AtEnd());
  EXPECT_EQ(ClassOf([&] { empty.Next(); }), static_cast<int>(platform::kReadPastEnd));
  EXPECT_EQ(static_cast<int>(platform::kReadPastEnd), static_cast<int>(platform::ErrorClass::Other));
  ItemReader one("x\r\n");
  EXPECT_EQ(one.Next(), "x");
  EXPECT_TRUE(one.AtEnd());
  EXPECT_EQ(ClassOf([&] { one.Next(); }), 5);
}

// Only CR followed by LF is a pair: in "a\n\r" they stand the other way round and end two lines,
// the second one empty. Commas, quotes and blanks stay in the line, unlike in ItemReader.
TEST(LineReader, WholeLinesWithEveryLineEndAndCtrlZ) {
  EXPECT_EQ(AllLines("a, b\r\n\r\nc\rd\ne"), (V{"a, b", "", "c", "d", "e"}));
  EXPECT_EQ(AllLines("a\r\n"), V{"a"});
  EXPECT_EQ(AllLines("a\n\r"), (V{"a", ""}));
  EXPECT_EQ(AllLines("  \"keep\" , all  \x1ahidden\r\n"), V{"  \"keep\" , all  "});
  EXPECT_EQ(AllLines(""), V{});
  LineReader r("");
  EXPECT_EQ(ClassOf([&] { r.Next(); }), 5);
}

TEST(TextFiles, ReadByDosNameAndWrittenWithCrLfWholeOrNotAtAll) {
  testing::Harness h;
  h.dir.Write("korvanda.ASP", "one\ntwo\x1a\r\nthree");
  EXPECT_EQ(platform::ReadLines(h.pc.files, "Korvanda.asp"), (V{"one", "two"}));
  EXPECT_EQ(ClassOf([&] { platform::ReadText(h.pc.files, "Missing.TXT"); }), 53);

  platform::TextWriter w;
  w.Line("01/07/98 5 ");
  w.Append("a");
  w.Append("b");
  w.EndLine();
  w.Commit(h.pc.files, "OUT.DTA");
  EXPECT_EQ(h.dir.Read("OUT.DTA"), "01/07/98 5 \r\nab\r\n");

  // A writer never committed leaves the file as it was.
  {
    platform::TextWriter lost;
    lost.Line("half");
  }
  EXPECT_EQ(h.dir.Read("OUT.DTA"), "01/07/98 5 \r\nab\r\n");
}

TEST(TextFiles, ADerivedFileThatAlreadyHoldsTheBytesIsLeftInPlace) {
  testing::Harness h;
  h.dir.Write("WINUMS.DTA", "same\r\n");
  const auto path = h.dir.path() / "WINUMS.DTA";
  const auto before = std::filesystem::last_write_time(path);
  // Set back an hour so that a rewrite would show as a newer time even where the file system keeps
  // coarse times. The time is then read back because it may have been rounded.
  std::filesystem::last_write_time(path, before - std::chrono::hours(1));
  const auto old_time = std::filesystem::last_write_time(path);
  platform::WriteDerived(h.pc.files, "winums.dta", "same\r\n");
  EXPECT_EQ(std::filesystem::last_write_time(path), old_time);
  platform::WriteDerived(h.pc.files, "WINUMS.DTA", "other\r\n");
  EXPECT_EQ(h.dir.Read("WINUMS.DTA"), "other\r\n");
  // Empty contents with no file there still count as a change, so the file is created.
  platform::WriteDerived(h.pc.files, "NEW.DTA", "");
  EXPECT_TRUE(std::filesystem::exists(h.dir.path() / "NEW.DTA"));
}

}  // namespace
}  // namespace korvanda
