/*
 * Checks reading text as comma-separated items or whole lines, and writing files that appear
 * complete or not at all. ItemReader's results on the whole text serve as the standard for
 * BlockItemReader, which gets the same text in blocks of many sizes. The readers share one
 * protocol: ask AtEnd before Next, because Next at the end raises class 5. On the writing side,
 * TextWriter and DerivedFile take pieces and change the target at Commit, and the derived-file
 * tests watch the modification time to tell an untouched file from a rewritten one.
 */
#include "machine/textfile.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>

#include "tests/support/harness.h"

namespace korvanda {
namespace {

using machine::ItemReader;
using machine::LineReader;
using V = std::vector<std::string>;
using namespace std::string_view_literals;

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
  // A final line end adds no empty item, and a dash or a blank inside an item does not split it.
  const Case cases[] = {
      {"WEDNESDAY, JANUARY 7, 1998\r\n", {"WEDNESDAY", "JANUARY 7", "1998"}},
      {"  01/07/98  5-12-19-25-33   \r\nnext", {"01/07/98  5-12-19-25-33", "next"}},
      {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
      {"a\n\nb\n", {"a", "", "b"}},  // an empty line is an empty item
      {"a,\r\nb", {"a", "", "b"}},   // so is the end of a line after a comma
      {"a,,b", {"a", "", "b"}},
      {"   ", {""}},                                       // blanks alone: one empty item, then the end
      {"\"x, y \",z", {"x, y ", "z"}},                     // quotes keep commas and blanks, and are dropped
      {"  \"q\" tail, next", {"q", "next"}},               // after the closing quote: dropped up to the comma
      {"\"open, quote\r\nnext", {"open, quote", "next"}},  // an open quote ends with its line
      {"a\"b\",c", {"a\"b\"", "c"}},                       // a quote inside an item is an ordinary character
      {"one\x1a two, three", {"one"}},                     // Ctrl-Z ends the text
      {"\x1a", {}},
      {"", {}},
      {"last", {"last"}},
  };
  for (const Case& c : cases) EXPECT_EQ(AllItems(c.text), c.items) << c.text;
}

TEST(ItemReader, ReadingPastTheEndRaisesTheLastClass) {
  ItemReader empty("");
  EXPECT_TRUE(empty.AtEnd());
  EXPECT_EQ(ClassOf([&] { empty.Next(); }), static_cast<int>(machine::kReadPastEnd));
  EXPECT_EQ(static_cast<int>(machine::kReadPastEnd), static_cast<int>(machine::ErrorClass::Other));
  ItemReader one("x\r\n");
  EXPECT_EQ(one.Next(), "x");
  EXPECT_TRUE(one.AtEnd());
  EXPECT_EQ(ClassOf([&] { one.Next(); }), 5);
}

V BlockItems(std::string_view text, std::size_t block_bytes, machine::BlockItemReader::Prepare prepare = {}) {
  V out;
  machine::BlockItemReader r(text, std::move(prepare), block_bytes);
  while (!r.AtEnd()) out.emplace_back(r.Next());
  return out;
}

TEST(BlockItemReader, SameItemsAsTheWholeTextWhereverTheBlocksEnd) {
  const std::string long_line(300, 'x');
  const std::string_view texts[] = {
      "WEDNESDAY, JANUARY 7, 1998\r\nDRAWING MACHINE 2\r\n\r\nBALL SET: C\r\n",
      "a\r\nb\rc\nd\r\r\n\n,\r",  // every line end, CR LF pairs cut by a block end
      "\"x, y \",z\r\n  \"q\" tail, next\r\n\"open, quote\r\nlast",
      "   \r\n  , ,  \n   ",           // blanks around every end
      "one\r\ntwo\x1a three\r\nfour",  // Ctrl-Z in a later block
      "\x1a",
      "",
      "no line end at all",
      "a\0b,\0\r\n\0"sv,  // NUL bytes are ordinary characters
  };
  for (const std::string_view text : texts) {
    // Size 1 puts a block end inside each CR LF pair and inside quotes; the larger sizes move the
    // cut through the text.
    for (std::size_t block = 1; block <= 9; ++block) {
      EXPECT_EQ(BlockItems(text, block), AllItems(text)) << block << ": " << text;
    }
  }
  // A line many blocks long grows the buffer.
  const std::string text = "a\r\n" + long_line + "," + long_line + "\r\nb";
  // Each 300-character item spans about 19 blocks of 16 bytes.
  EXPECT_EQ(BlockItems(text, 16), AllItems(text));
  // The sv suffix and the explicit length 3 keep the text from stopping at its NUL byte.
  EXPECT_EQ(BlockItems("a\0b,c"sv, 2), (V{std::string("a\0b", 3), "c"}));
}

TEST(BlockItemReader, PreparesEachBlockBeforeCuttingAndReadsPastTheEndAsTheLastClass) {
  // Changes the block in place and keeps its size; the cast to unsigned char is needed because
  // toupper is undefined for negative values other than EOF.
  const auto upper = [](char* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
      bytes[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(bytes[i])));
  };
  EXPECT_EQ(BlockItems("ball set: c\r\nfirst\x1a hidden", 3, upper), (V{"BALL SET: C", "FIRST"}));
  // With one-byte blocks CR and LF arrive apart, yet AtEnd must be true right after x.
  machine::BlockItemReader r("x\r\n", {}, 1);
  EXPECT_EQ(r.Next(), "x");
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(ClassOf([&] { r.Next(); }), 5);

  testing::Harness h;
  h.dir.Write("predrova.txt", "one, two\r\nthree");
  // Opened under another letter case than it was written in, as DOS names ignore case.
  machine::InputFile file(h.pc.files, "PreDrova.TXT");
  machine::BlockItemReader from_file(file, {}, 4);
  V items;
  while (!from_file.AtEnd()) items.emplace_back(from_file.Next());
  EXPECT_EQ(items, (V{"one", "two", "three"}));
  EXPECT_EQ(ClassOf([&] { machine::InputFile missing(h.pc.files, "Missing.TXT"); }), 53);
}

TEST(LineReader, WholeLinesWithEveryLineEndAndCtrlZ) {
  EXPECT_EQ(AllLines("a, b\r\n\r\nc\rd\ne"), (V{"a, b", "", "c", "d", "e"}));
  EXPECT_EQ(AllLines("a\r\n"), V{"a"});
  // LF CR is two line ends, unlike CR LF, so an empty second line follows.
  EXPECT_EQ(AllLines("a\n\r"), (V{"a", ""}));
  EXPECT_EQ(AllLines("  \"keep\" , all  \x1ahidden\r\n"), V{"  \"keep\" , all  "});
  EXPECT_EQ(AllLines(""), V{});
  LineReader r("");
  EXPECT_EQ(ClassOf([&] { r.Next(); }), 5);
}

TEST(TextFiles, ReadByDosNameAndWrittenWithCrLfWholeOrNotAtAll) {
  testing::Harness h;
  h.dir.Write("korvanda.ASP", "one\ntwo\x1a\r\nthree");
  EXPECT_EQ(machine::ReadLines(h.pc.files, "Korvanda.asp"), (V{"one", "two"}));
  EXPECT_EQ(ClassOf([&] { machine::ReadText(h.pc.files, "Missing.TXT"); }), 53);

  // Line adds CR LF itself while Append does not, so a and b share one line until EndLine.
  machine::TextWriter w;
  w.Line("01/07/98 5 ");
  w.Append("a");
  w.Append("b");
  w.EndLine();
  w.Commit(h.pc.files, "OUT.DTA");
  EXPECT_EQ(h.dir.Read("OUT.DTA"), "01/07/98 5 \r\nab\r\n");

  // A writer never committed leaves the file as it was.
  {
    machine::TextWriter lost;
    lost.Line("half");
  }
  EXPECT_EQ(h.dir.Read("OUT.DTA"), "01/07/98 5 \r\nab\r\n");
}

TEST(TextFiles, ADerivedFileThatAlreadyHoldsTheBytesIsLeftInPlace) {
  testing::Harness h;
  h.dir.Write("WINUMS.DTA", "same\r\n");
  const auto path = h.dir.path() / "WINUMS.DTA";
  const auto before = std::filesystem::last_write_time(path);
  // An hour back, so that a rewrite would show as a newer time even on a coarse clock.
  std::filesystem::last_write_time(path, before - std::chrono::hours(1));
  // Read back rather than computed, since the file system may round the time it stores.
  const auto old_time = std::filesystem::last_write_time(path);
  machine::WriteDerived(h.pc.files, "winums.dta", "same\r\n");
  EXPECT_EQ(std::filesystem::last_write_time(path), old_time);
  machine::WriteDerived(h.pc.files, "WINUMS.DTA", "other\r\n");
  EXPECT_EQ(h.dir.Read("WINUMS.DTA"), "other\r\n");
  // A missing file must be created even though there are no bytes to write.
  machine::WriteDerived(h.pc.files, "NEW.DTA", "");
  EXPECT_TRUE(std::filesystem::exists(h.dir.path() / "NEW.DTA"));
}

// Bytes of a derived file given in pieces of every size, across the blocks
// in which it is compared with the file already there.
std::string Pattern(std::size_t size, char salt) {
  std::string s(size, ' ');
  // Characters run from '0' to 'Z' and repeat after 43 bytes; with salt 1 they begin '1', '8',
  // '?'. Salts 1 and 5 give different characters at each position.
  for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>('0' + (i * 7 + static_cast<std::size_t>(salt)) % 43);
  return s;
}

void WriteInPieces(const machine::FileSystem& files, std::string_view name, std::string_view bytes) {
  machine::DerivedFile out(files, name);
  // Pieces grow 1, 4, 13, 40 and so on up to 29524, then wrap to 18572. The + 1 keeps a piece from
  // being zero, at moves on before piece changes, and substr shortens the last piece. Empty bytes
  // go straight to Commit.
  for (std::size_t at = 0, piece = 1; at < bytes.size(); at += piece, piece = piece * 3 % 70001 + 1) {
    out.Append(bytes.substr(at, piece));
  }
  out.Commit();
}

TEST(DerivedFile, StreamedBytesReplaceTheFileOnlyWhereTheyDiffer) {
  testing::Harness h;
  const auto path = h.dir.path() / "BALL_SET.DTA";
  const std::string old_bytes = Pattern(200000, 1);
  h.dir.Write("BALL_SET.DTA", old_bytes);
  const auto old_time = std::filesystem::last_write_time(path) - std::chrono::hours(1);
  std::filesystem::last_write_time(path, old_time);

  WriteInPieces(h.pc.files, "BALL_SET.DTA", old_bytes);  // the same: left untouched
  EXPECT_EQ(std::filesystem::last_write_time(path), old_time);

  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string late_change = old_bytes;
  // '#' lies outside the characters Pattern makes, so this byte is sure to differ.
  late_change[150000] = '#';
  const Case cases[] = {
      {"a change after many matching blocks", late_change},
      {"shorter", old_bytes.substr(0, 131072)},
      {"longer", old_bytes + "tail"},
      {"empty", ""},
      {"other from the start", Pattern(70000, 5)},
  };
  // The shorter and longer cases match the old file for their whole common length and differ in
  // size alone.
  for (const Case& c : cases) {
    // The case before replaced the file, so the old bytes are put back first.
    h.dir.Write("BALL_SET.DTA", old_bytes);
    WriteInPieces(h.pc.files, "BALL_SET.DTA", c.bytes);
    // Compared with == inside EXPECT_TRUE, so a failure does not print some 200000 bytes.
    EXPECT_TRUE(h.dir.Read("BALL_SET.DTA") == c.bytes) << c.what;
  }
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(h.dir.path())) ++files;
  EXPECT_EQ(files, 1);  // no temporary file left

  // Given up before Commit, after a difference: the old file stays, whole.
  h.dir.Write("BALL_SET.DTA", old_bytes);
  {
    machine::DerivedFile out(h.pc.files, "BALL_SET.DTA");
    out.Append(late_change);
  }
  EXPECT_TRUE(h.dir.Read("BALL_SET.DTA") == old_bytes);
  files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(h.dir.path())) ++files;
  EXPECT_EQ(files, 1);

  WriteInPieces(h.pc.files, "NEW.DTA", "x\r\n");
  EXPECT_EQ(h.dir.Read("NEW.DTA"), "x\r\n");
}

}  // namespace
}  // namespace korvanda
