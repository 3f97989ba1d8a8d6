#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/failure.h"
#include "viewer/line_store.h"

namespace korvanda {
namespace {

using viewer::LineStore;

TEST(LineStore, HandlesCountFromOneAndTextsComeBack) {
  LineStore s;
  s.InitLineStore();
  EXPECT_EQ(s.StoreLine(""), 1u);
  EXPECT_EQ(s.free_bytes(0), LineStore::kBlockBytes - 3);  // an empty text is a 3-byte record
  EXPECT_EQ(s.StoreLine("second"), 2u);
  EXPECT_EQ(s.StoreLine(std::string("nul\0byte", 8)), 3u);
  EXPECT_EQ(s.FetchLine(1), "");
  EXPECT_EQ(s.FetchLine(2), "second");
  EXPECT_EQ(s.FetchLine(3), std::string_view("nul\0byte", 8));
  for (LineStore::Handle h : {0u, 4u, 99999u}) EXPECT_EQ(s.FetchLine(h), "") << h;
}

TEST(LineStore, KeepsTheFirst255Characters) {
  LineStore s;
  s.InitLineStore();
  std::string text(300, 'x');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
  const LineStore::Handle h = s.StoreLine(text);
  EXPECT_EQ(s.FetchLine(h), text.substr(0, 255));
  EXPECT_EQ(s.free_bytes(0), LineStore::kBlockBytes - 258);
}

TEST(LineStore, BlocksFillFirstFit) {
  LineStore s;
  s.InitLineStore();
  const std::string sixty(60, 's');
  for (int i = 0; i < 260; ++i) s.StoreLine(sixty);  // 260 x 63 = 16,380 bytes
  EXPECT_EQ(s.block_count(), 1);
  EXPECT_EQ(s.free_bytes(0), 4);
  const LineStore::Handle h261 = s.StoreLine(sixty);
  EXPECT_EQ(s.block_count(), 2);
  EXPECT_EQ(s.block_of(h261), 1);
  // A line that fits the first block's rest goes there, not to the newest block.
  const LineStore::Handle tiny = s.StoreLine("a");
  EXPECT_EQ(s.block_of(tiny), 0);
  EXPECT_EQ(s.free_bytes(0), 0);
  // A long line that fits no block opens a new one; a later short one fills an earlier gap.
  for (int i = 0; i < 259; ++i) s.StoreLine(sixty);  // block 1 now 16,380 used
  const LineStore::Handle long_line = s.StoreLine(std::string(200, 'L'));
  EXPECT_EQ(s.block_of(long_line), 2);
  EXPECT_EQ(s.block_of(s.StoreLine("b")), 1);
  EXPECT_EQ(s.FetchLine(h261), sixty);
  EXPECT_EQ(s.FetchLine(tiny), "a");
  EXPECT_EQ(s.FetchLine(long_line), std::string(200, 'L'));
}

TEST(LineStore, ReleaseAndInitStartAfresh) {
  LineStore s;
  s.InitLineStore();
  s.StoreLine("one");
  s.StoreLine("two");
  s.ReleaseLineStore();
  EXPECT_EQ(s.block_count(), 0);
  EXPECT_EQ(s.FetchLine(1), "");
  s.InitLineStore();
  EXPECT_EQ(s.StoreLine("again"), 1u);
  EXPECT_EQ(s.FetchLine(1), "again");
  // Init gives back what an abandoned filling left.
  s.StoreLine(std::string(250, 'q'));
  s.InitLineStore();
  EXPECT_EQ(s.block_count(), 0);
  EXPECT_EQ(s.FetchLine(2), "");
}

TEST(LineStore, BlocksPastTheCapAreOutOfMemory) {
  LineStore s(LineStore::kClassicMaxBlocks);
  s.InitLineStore();
  const std::string longest(255, 'z');  // 258 bytes: 63 records a block
  for (int i = 0; i < 63 * LineStore::kClassicMaxBlocks; ++i) s.StoreLine(longest);
  EXPECT_EQ(s.block_count(), LineStore::kClassicMaxBlocks);
  try {
    s.StoreLine(longest);
    FAIL() << "no failure";
  } catch (const machine::Failure& f) {
    EXPECT_EQ(f.code(), 7);
  }
  // What fits an existing block's rest still goes in.
  EXPECT_EQ(s.FetchLine(s.StoreLine("fits")), "fits");
}

TEST(LineStore, TheDefaultCapHoldsMoreThanTwoMegabytes) {
  LineStore s;
  s.InitLineStore();
  const std::string line(60, 'p');
  for (int i = 0; i < 260 * 200; ++i) s.StoreLine(line);  // 200 blocks of records
  EXPECT_EQ(s.block_count(), 200);
  EXPECT_EQ(s.FetchLine(260 * 200), line);
}

TEST(LineStore, ManyShortLinesKeepTheirHandlesPastSixteenBits) {
  LineStore s;
  s.InitLineStore();
  std::vector<LineStore::Handle> handles;
  for (int i = 1; i <= 100000; ++i) handles.push_back(s.StoreLine(std::to_string(i)));
  EXPECT_EQ(handles.back(), 100000u);
  // First fit with every size of record seen often: no block before the
  // last has room for the smallest record that came after it was filled.
  for (int b = 0; b + 1 < s.block_count(); ++b) EXPECT_LT(s.free_bytes(b), 3 + 5) << b;
  for (int i : {1, 65535, 65536, 65537, 100000}) {
    EXPECT_EQ(s.FetchLine(handles[static_cast<std::size_t>(i - 1)]), std::to_string(i));
  }
}

}  // namespace
}  // namespace korvanda
