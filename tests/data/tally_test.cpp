/*
 * Pins how drawing counts are stored, added up and refused past 32767. A subset code picks a row
 * of four from-to ranges (machine, set, kind, position), and Tally adds the cells inside them
 * separately for each number. Cells fill by single counts, by whole drawings or by merging a chunk
 * counted apart, and the tests hold these ways to one limit. A cell or a tally that would pass it
 * must end in failure class 5, which ClassOf gives back for comparison.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <numeric>

#include "data/count_table.h"
#include "data/tally.h"
#include "tests/support/harness.h"

namespace korvanda {
namespace {

using testing::ClassOf;

// Two codes may hold the same row: 10 and 62 both cover machine 1, set 1, kinds 0-5 and positions
// 1-5, so a row does not lead back to one code. Codes 59 to 121 run in blocks of seven, one block
// for each set from 1 to 9; code 66, for example, opens set 2.
TEST(SubsetTable, EveryRowByCode) {
  // Machine from, to; set from, to; kind from, to; position from, to.
  const int expected[124][8] = {
      {1, 3, 1, 6, 0, 0, 1, 5}, {1, 3, 1, 6, 1, 5, 1, 5}, {1, 3, 1, 6, 0, 5, 1, 5}, {1, 3, 1, 6, 0, 0, 1, 1},
      {1, 3, 1, 6, 1, 5, 1, 1}, {1, 3, 1, 6, 0, 5, 1, 1}, {1, 1, 1, 6, 0, 0, 1, 5}, {1, 1, 1, 6, 1, 5, 1, 5},
      {1, 1, 1, 6, 0, 5, 1, 5}, {1, 1, 1, 1, 0, 5, 1, 5}, {1, 1, 1, 1, 0, 5, 1, 1}, {1, 1, 2, 2, 0, 5, 1, 5},
      {1, 1, 2, 2, 0, 5, 1, 1}, {1, 1, 3, 3, 0, 5, 1, 5}, {1, 1, 3, 3, 0, 5, 1, 1}, {1, 1, 4, 4, 0, 5, 1, 5},
      {1, 1, 4, 4, 0, 5, 1, 1}, {1, 1, 5, 5, 0, 5, 1, 5}, {1, 1, 5, 5, 0, 5, 1, 1}, {2, 2, 1, 6, 0, 0, 1, 5},
      {2, 2, 1, 6, 1, 5, 1, 5}, {2, 2, 1, 6, 0, 5, 1, 5}, {2, 2, 1, 1, 0, 5, 1, 5}, {2, 2, 1, 1, 0, 5, 1, 1},
      {2, 2, 2, 2, 0, 5, 1, 5}, {2, 2, 2, 2, 0, 5, 1, 1}, {2, 2, 3, 3, 0, 5, 1, 5}, {2, 2, 3, 3, 0, 5, 1, 1},
      {2, 2, 4, 4, 0, 5, 1, 5}, {2, 2, 4, 4, 0, 5, 1, 1}, {2, 2, 5, 5, 0, 5, 1, 5}, {2, 2, 5, 5, 0, 5, 1, 1},
      {3, 3, 1, 6, 0, 0, 1, 5}, {3, 3, 1, 6, 1, 5, 1, 5}, {3, 3, 1, 6, 0, 5, 1, 5}, {3, 3, 1, 1, 0, 5, 1, 5},
      {3, 3, 1, 1, 0, 5, 1, 1}, {3, 3, 2, 2, 0, 5, 1, 5}, {3, 3, 2, 2, 0, 5, 1, 1}, {3, 3, 3, 3, 0, 5, 1, 5},
      {3, 3, 3, 3, 0, 5, 1, 1}, {3, 3, 4, 4, 0, 5, 1, 5}, {3, 3, 4, 4, 0, 5, 1, 1}, {3, 3, 5, 5, 0, 5, 1, 5},
      {3, 3, 5, 5, 0, 5, 1, 1}, {1, 3, 1, 1, 0, 5, 1, 5}, {1, 3, 2, 2, 0, 5, 1, 5}, {1, 3, 3, 3, 0, 5, 1, 5},
      {1, 3, 4, 4, 0, 5, 1, 5}, {1, 3, 5, 5, 0, 5, 1, 5}, {1, 3, 1, 1, 0, 5, 1, 1}, {1, 3, 2, 2, 0, 5, 1, 1},
      {1, 3, 3, 3, 0, 5, 1, 1}, {1, 3, 4, 4, 0, 5, 1, 1}, {1, 3, 5, 5, 0, 5, 1, 1}, {1, 1, 1, 6, 0, 5, 1, 1},
      {2, 2, 1, 6, 0, 5, 1, 1}, {3, 3, 1, 6, 0, 5, 1, 1}, {1, 3, 1, 1, 0, 0, 1, 5}, {1, 3, 1, 1, 1, 5, 1, 5},
      {1, 3, 1, 1, 0, 5, 1, 5}, {1, 1, 1, 1, 0, 5, 1, 5}, {2, 2, 1, 1, 0, 5, 1, 5}, {3, 3, 1, 1, 0, 5, 1, 5},
      {1, 3, 1, 1, 0, 5, 1, 1}, {1, 3, 2, 2, 0, 0, 1, 5}, {1, 3, 2, 2, 1, 5, 1, 5}, {1, 3, 2, 2, 0, 5, 1, 5},
      {1, 1, 2, 2, 0, 5, 1, 5}, {2, 2, 2, 2, 0, 5, 1, 5}, {3, 3, 2, 2, 0, 5, 1, 5}, {1, 3, 2, 2, 0, 5, 1, 1},
      {1, 3, 3, 3, 0, 0, 1, 5}, {1, 3, 3, 3, 1, 5, 1, 5}, {1, 3, 3, 3, 0, 5, 1, 5}, {1, 1, 3, 3, 0, 5, 1, 5},
      {2, 2, 3, 3, 0, 5, 1, 5}, {3, 3, 3, 3, 0, 5, 1, 5}, {1, 3, 3, 3, 0, 5, 1, 1}, {1, 3, 4, 4, 0, 0, 1, 5},
      {1, 3, 4, 4, 1, 5, 1, 5}, {1, 3, 4, 4, 0, 5, 1, 5}, {1, 1, 4, 4, 0, 5, 1, 5}, {2, 2, 4, 4, 0, 5, 1, 5},
      {3, 3, 4, 4, 0, 5, 1, 5}, {1, 3, 4, 4, 0, 5, 1, 1}, {1, 3, 5, 5, 0, 0, 1, 5}, {1, 3, 5, 5, 1, 5, 1, 5},
      {1, 3, 5, 5, 0, 5, 1, 5}, {1, 1, 5, 5, 0, 5, 1, 5}, {2, 2, 5, 5, 0, 5, 1, 5}, {3, 3, 5, 5, 0, 5, 1, 5},
      {1, 3, 5, 5, 0, 5, 1, 1}, {1, 3, 6, 6, 0, 0, 1, 5}, {1, 3, 6, 6, 1, 5, 1, 5}, {1, 3, 6, 6, 0, 5, 1, 5},
      {1, 1, 6, 6, 0, 5, 1, 5}, {2, 2, 6, 6, 0, 5, 1, 5}, {3, 3, 6, 6, 0, 5, 1, 5}, {1, 3, 6, 6, 0, 5, 1, 1},
      {1, 3, 7, 7, 0, 0, 1, 5}, {1, 3, 7, 7, 1, 5, 1, 5}, {1, 3, 7, 7, 0, 5, 1, 5}, {1, 1, 7, 7, 0, 5, 1, 5},
      {2, 2, 7, 7, 0, 5, 1, 5}, {3, 3, 7, 7, 0, 5, 1, 5}, {1, 3, 7, 7, 0, 5, 1, 1}, {1, 3, 8, 8, 0, 0, 1, 5},
      {1, 3, 8, 8, 1, 5, 1, 5}, {1, 3, 8, 8, 0, 5, 1, 5}, {1, 1, 8, 8, 0, 5, 1, 5}, {2, 2, 8, 8, 0, 5, 1, 5},
      {3, 3, 8, 8, 0, 5, 1, 5}, {1, 3, 8, 8, 0, 5, 1, 1}, {1, 3, 9, 9, 0, 0, 1, 5}, {1, 3, 9, 9, 1, 5, 1, 5},
      {1, 3, 9, 9, 0, 5, 1, 5}, {1, 1, 9, 9, 0, 5, 1, 5}, {2, 2, 9, 9, 0, 5, 1, 5}, {3, 3, 9, 9, 0, 5, 1, 5},
      {1, 3, 9, 9, 0, 5, 1, 1}, {1, 1, 1, 6, 0, 0, 1, 1}, {2, 2, 1, 6, 0, 0, 1, 1}, {3, 3, 1, 6, 0, 0, 1, 1},
  };
  // Codes count from 1 and the literal rows from 0, so code 124 is checked against expected[123];
  // slot 0 is not looked at.
  for (int code = 1; code <= 124; ++code) {
    const int* e = expected[code - 1];
    // The parentheses round the SubsetRow keep the preprocessor from taking the commas between its
    // braces for further macro arguments.
    EXPECT_EQ(data::SubsetTable()[static_cast<std::size_t>(code)],
              (data::SubsetRow{e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7]}))
        << "code " << code;
  }
}

TEST(Tally, SumsTheRowsCellsPerNumber) {
  auto t = std::make_unique<data::DrawingCountTable>();
  // This cell and the one before it are opposite corners of the first row tallied below, so all[5]
  // is 2 only if both ends of all four ranges are included.
  t->Add(1, 1, 0, 1, 5);
  t->Add(3, 6, 5, 5, 5);
  t->Add(2, 2, 1, 1, 39);
  t->Add(2, 7, 0, 1, 1);  // set G: in no row that names sets A-F
  const data::NumberTally all = data::Tally(*t, data::SubsetRow{1, 3, 1, 6, 0, 5, 1, 5});
  EXPECT_EQ(all[5], 2);
  EXPECT_EQ(all[39], 1);
  EXPECT_EQ(all[1], 0);
  EXPECT_EQ(data::Tally(*t, data::SubsetRow{1, 3, 7, 7, 0, 0, 1, 1})[1], 1);
  // A range whose start is above its end adds nothing.
  EXPECT_EQ(data::Tally(*t, data::SubsetRow{3, 1, 1, 6, 0, 5, 1, 5})[5], 0);
  EXPECT_EQ(data::Tally(*t, data::SubsetRow{1, 3, 1, 6, 0, 5, 5, 1})[5], 0);
}

TEST(Tally, CountsPast32767AreAnOverflowNotAWrap) {
  auto t = std::make_unique<data::DrawingCountTable>();
  // Each of the two cells ends at 20000, within the limit, but a row over machines 1 to 3 adds
  // them to 40000, which a 16-bit wrap would turn into -25536.
  for (int i = 0; i < 20000; ++i) {
    t->Add(1, 1, 0, 1, 7);
    t->Add(2, 1, 0, 1, 7);
  }
  EXPECT_EQ(data::Tally(*t, data::SubsetRow{1, 1, 1, 6, 0, 5, 1, 5})[7], 20000);
  EXPECT_EQ(ClassOf([&] { data::Tally(*t, data::SubsetRow{1, 3, 1, 6, 0, 5, 1, 5}); }), 5);
  // 12767 more counts take the cell from 20000 to exactly 32767, so the Add after them is the
  // first that must fail.
  for (int i = 20000; i < 32767; ++i) t->Add(1, 1, 0, 1, 7);
  EXPECT_EQ(t->Count(1, 1, 0, 1, 7), 32767);
  EXPECT_EQ(ClassOf([&] { t->Add(1, 1, 0, 1, 7); }), 5);
}

// A drawing is added without checking its cells while its group's bound
// says none can be full. Whichever way counts come (drawings, a load's
// chunks, single counts, or a mix), a cell holds 32767 and the next is an
// overflow, while the cells beside it still count.
TEST(CountTable, EveryWayOfCountingFillsACellTo32767AndNoFurther) {
  // Entry p is the number drawn at position p + 1. The two arrays differ at every position, so
  // kBeside shares the group of kFull but none of its cells.
  static constexpr std::uint8_t kFull[5] = {7, 8, 9, 10, 11};
  static constexpr std::uint8_t kBeside[5] = {1, 2, 3, 4, 5};
  const auto drawings = [](data::DrawingCountTable& t, int n) {
    for (int i = 0; i < n; ++i) t.AddDrawing(1, 2, 3, kFull, 5);
  };
  // Counts n drawings apart from the table and merges them in one step, so the limit has to be
  // kept by AddChunk; n = 0 merges an empty chunk.
  const auto chunks = [](data::DrawingCountTable& t, int n) {
    auto chunk = std::make_unique<data::ChunkCounts>();
    for (int i = 0; i < n; ++i) chunk->AddDrawing(1, 2, 3, kFull, 5);
    t.AddChunk(*chunk);
  };
  const auto singles = [](data::DrawingCountTable& t, int n) {
    for (int i = 0; i < n; ++i) {
      for (int p = 0; p < 5; ++p) t.Add(1, 2, 3, p + 1, kFull[p]);
    }
  };
  // Every way adds up to 32767 for each of the five cells, the mixed ones too: 30000 + 2000 + 767,
  // 32000 + 767 and 100 + 32667.
  const struct {
    const char* name;
    std::function<void(data::DrawingCountTable&)> fill;
  } kWays[] = {
      {"drawings", [&](auto& t) { drawings(t, 32767); }},
      {"one chunk", [&](auto& t) { chunks(t, 32767); }},
      {"singles", [&](auto& t) { singles(t, 32767); }},
      {"chunks then drawings", [&](auto& t) { chunks(t, 30000), chunks(t, 2000), drawings(t, 767); }},
      {"drawings then chunks", [&](auto& t) { drawings(t, 32000), chunks(t, 767); }},
      {"singles then chunks", [&](auto& t) { singles(t, 100), chunks(t, 32667); }},
  };
  for (const auto& way : kWays) {
    SCOPED_TRACE(way.name);
    auto t = std::make_unique<data::DrawingCountTable>();
    way.fill(*t);
    for (int p = 0; p < 5; ++p) EXPECT_EQ(t->Count(1, 2, 3, p + 1, kFull[p]), 32767);
    EXPECT_EQ(ClassOf([&] { t->AddDrawing(1, 2, 3, kFull, 5); }), 5);
    t->AddDrawing(1, 2, 3, kBeside, 5);
    // An empty chunk adds nothing, so merging it must succeed even though five cells are full; the
    // chunk of one drawing further down must fail on those same cells.
    chunks(*t, 0);
    EXPECT_EQ(t->Count(1, 2, 3, 5, 5), 1);
    EXPECT_EQ(ClassOf([&] { chunks(*t, 1); }), 5);
    // Another group is far from full.
    t->AddDrawing(1, 2, 4, kFull, 5);
    EXPECT_EQ(t->Count(1, 2, 4, 1, 7), 1);
  }
}

}  // namespace
}  // namespace korvanda
