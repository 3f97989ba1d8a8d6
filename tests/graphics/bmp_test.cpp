/*
 * Checks ShowBmp, which puts a picture file on the 320 x 200 screen, and FileSlots, which opens
 * and reads files by slot number. The picture tests build the bytes with MakeBmp, write them to
 * the harness's folder, and then look at the result code, the pixels and the palette. A refusal
 * must leave screen and palette as they were, and no file may stay open afterwards. The slot tests
 * call Open, the reads, Seek and Close directly, and follow each slot's position and last error.
 */
#include "graphics/bmp.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/graphics/bmp_builder.h"
#include "tests/support/harness.h"

namespace korvanda {
namespace {

using graphics::FileSlots;
using graphics::Graphics;
using graphics::GraphicsState;
using testing::BmpLayout;
using testing::MakeBmp;

// A screen filled with colour 77, so that a pixel drawn in another colour shows.
struct Screen13 {
  Screen13() {
    g.SetMode13(1);
    g.SetColors(0, 77);
    g.ClearGraphics();
  }
  // The result starts at 99, which no test expects, so a call that never sets it fails. The name's
  // case differs from the file's on purpose: every picture shown this way is also found ignoring
  // case.
  int Show(const std::string& bytes, int x = 0, int y = 0) {
    h.dir.Write("Pic.bmp", bytes);
    int result = 99;
    graphics::ShowBmp(g, "PIC.BMP", x, y, result);
    return result;
  }
  // Palette entry 5 stands for the whole palette. MakeBmp's default gives it red 25, green 250,
  // blue 5, or (6, 62, 1) in six bits, which differs from the VGA default.
  bool Untouched() const {
    for (std::uint8_t p : h.pc.display.pixels()) {
      if (p != 77) return false;
    }
    return h.pc.display.dac(5) == machine::VgaDefaultDac()[5];
  }
  testing::Harness h;
  GraphicsState st;
  // g is built from h.pc and st, so it has to be declared after both.
  Graphics g{h.pc, st};
};

TEST(ShowBmp, RefusesEachFaultWithItsCodeBeforeDrawingAnything) {
  // Changes the layout before the file is built, so that the other fields still fit it.
  auto with = [](auto change) {
    BmpLayout b;
    change(b);
    return MakeBmp(b);
  };
  const std::string good = MakeBmp({});
  // Overwrites four bytes of a finished file: offset 2 is the size field, 18 the width. The good
  // file has 54 + 1024 + 3 rows of 4 = 1090 bytes. Building the huge width through MakeBmp would
  // make rows of that length.
  auto patched = [&good](std::size_t at, std::uint32_t v) {
    std::string s = good;
    testing::PutLe(s, at, v, 4);
    return s;
  };
  const struct {
    const char* what;
    std::string bytes;
    int x, y, want;
  } cases[] = {
      {"not BM", "BX" + good.substr(2), 0, 0, -1},
      {"empty file", "", 0, 0, -1},
      {"one byte", "B", 0, 0, -1},
      {"shorter than the header", good.substr(0, 40), 0, 0, -4},
      {"two planes", with([](BmpLayout& b) { b.planes = 2; }), 0, 0, -2},
      {"1 bit", with([](BmpLayout& b) { b.bits = 1; }), 0, 0, -2},
      {"4 bits", with([](BmpLayout& b) { b.bits = 4; }), 0, 0, -2},
      {"24 bits", with([](BmpLayout& b) { b.bits = 24; }), 0, 0, -2},
      {"run-length 8 bits", with([](BmpLayout& b) { b.compression = 1; }), 0, 0, -3},
      {"size field too big", patched(2, static_cast<std::uint32_t>(good.size() + 1)), 0, 0, -4},
      {"size field too small", patched(2, 54), 0, 0, -4},
      {"truncated", good.substr(0, good.size() - 1), 0, 0, -4},
      {"palette cut short, size consistent", with([](BmpLayout& b) { b.size_field = 600; }).substr(0, 600), 0, 0, -4},
      {"width 0", with([](BmpLayout& b) { b.width = 0; }), 0, 0, -5},
      {"width 321", with([](BmpLayout& b) { b.width = 321; }), 0, 0, -5},
      {"negative height (top-down)", with([](BmpLayout& b) { b.height = -3; }), 0, 0, -5},
      {"height 201", with([](BmpLayout& b) { b.height = 201; }), 0, 0, -5},
      {"huge width", patched(18, 0x7FFFFFFF), 0, 0, -5},
      {"negative width", patched(18, 0xFFFFFFFC), 0, 0, -5},
      {"320 x 200 at (1, 0)", with([](BmpLayout& b) {
         // A full-screen picture fits at (0, 0) alone; at x = 1 it would reach column 320. In the
         // next case ten rows from 191 would end on row 200, one past the last.
         b.width = 320;
         b.height = 200;
       }),
       1, 0, -6},
      {"one row too low", with([](BmpLayout& b) { b.height = 10; }), 0, 191, -6},
      {"rows beyond the end, size consistent", with([](BmpLayout& b) {
                                                 // MakeBmp pads up to the offset and adds the rows
                                                 // after it; the cut removes them again. Size field
                                                 // and length then agree on 2000, but the pixels
                                                 // would start just where the file ends.
                                                 b.offset = 2000;
                                                 b.size_field = 2000;
                                               }).substr(0, 2000),
       0, 0, -4},
  };
  for (const auto& c : cases) {
    Screen13 s;
    EXPECT_EQ(s.Show(c.bytes, c.x, c.y), c.want) << c.what;
    EXPECT_TRUE(s.Untouched()) << c.what;
    // The file must be closed on each way out, not just after a success.
    EXPECT_EQ(s.st.files.open_count(), 0) << c.what;
  }
}

TEST(ShowBmp, MissingFileOrAFolderGivesTheSystemsCode) {
  Screen13 s;
  // These are DOS error numbers: 2 for no such file, 5 for access denied, 3 for a bad path. Being
  // positive, they cannot be mistaken for the loader's own negative codes.
  int result = 0;
  graphics::ShowBmp(s.g, "Korvanda.BMP", 0, 0, result);
  EXPECT_EQ(result, 2);
  std::filesystem::create_directory(s.h.dir.path() / "Korvanda.BMP");
  graphics::ShowBmp(s.g, "Korvanda.BMP", 0, 0, result);
  EXPECT_EQ(result, 5);
  graphics::ShowBmp(s.g, "../Korvanda.BMP", 0, 0, result);
  EXPECT_EQ(result, 3);
  EXPECT_TRUE(s.Untouched());
}

TEST(ShowBmp, DrawsRowsFromTheBottomSkippingTheirPaddingAfterLoadingThePalette) {
  Screen13 s;
  BmpLayout b;
  b.width = 33;  // rows of 36 bytes
  b.height = 5;
  // Values run up to 32 + 160 = 192, so they fit a byte, and no two pixels share one. None is 77,
  // which would need x = 37.
  b.pixel = [](int x, int y) { return static_cast<std::uint8_t>(x + 40 * y); };
  b.colour = [](int i) { return static_cast<std::uint32_t>(i == 5 ? 0x00FF8000 : 0); };  // red 255, green 128
  std::string bytes = MakeBmp(b);
  // Padding bytes that would show if they were drawn.
  for (int row = 0; row < 5; ++row) bytes[1078 + static_cast<std::size_t>(row) * 36 + 33] = '\xEE';
  EXPECT_EQ(s.Show(bytes, 10, 20), 0);
  // Blue is the lowest byte of a palette entry, but the DAC holds red first. Eight bits become
  // six: 255 / 4 is 63 and 128 / 4 is 32.
  EXPECT_EQ(s.h.pc.display.dac(5), (machine::Dac6{63, 32, 0}));
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 33; ++x) ASSERT_EQ(s.g.GetPixel(10 + x, 20 + y), x + 40 * y) << x << "," << y;
    // Column 43 is where the padding byte at position 33 would land, and column 9 lies just left
    // of the picture.
    EXPECT_EQ(s.g.GetPixel(43, 20 + y), 77);
    EXPECT_EQ(s.g.GetPixel(9, 20 + y), 77);
  }
  EXPECT_EQ(s.g.GetPixel(10, 19), 77);
  EXPECT_EQ(s.g.GetPixel(10, 25), 77);
  EXPECT_EQ(s.st.files.open_count(), 0);
}

TEST(ShowBmp, AFullScreenPictureFillsTheScreen) {
  Screen13 s;
  BmpLayout b;
  b.width = 320;
  b.height = 200;
  // The top and bottom rows get colours of their own, so a picture drawn upside down would be
  // caught.
  b.pixel = [](int x, int y) { return static_cast<std::uint8_t>(y == 199 ? 1 : y == 0 ? 2 : (x ^ y) & 255); };
  EXPECT_EQ(s.Show(MakeBmp(b)), 0);
  EXPECT_EQ(s.g.GetPixel(0, 199), 1);  // the first row of the file
  EXPECT_EQ(s.g.GetPixel(319, 0), 2);  // the last
  EXPECT_EQ(s.g.GetPixel(17, 33), (17 ^ 33) & 255);
}

TEST(FileSlots, ModesBuffersAndTheirRefusals) {
  testing::Harness h;
  h.dir.Write("Data.bin", std::string("0123456789"));
  FileSlots f;
  int slot = 0, result = 0;
  // The file exists, so code 1 can come only from the mode or the buffer size.
  const struct {
    const char* mode;
    int buffer, want;
  } refusals[] = {{"R", -1, 1}, {"W", 16, 1}, {"WT", 0, 1}, {"RT", -5, 1}, {"", 0, 1}, {"CT", 0, 1}};
  for (const auto& r : refusals) {
    f.Open(h.pc.files, "Data.bin", r.mode, r.buffer, slot, result);
    EXPECT_EQ(result, r.want) << r.mode;
  }
  f.Open(h.pc.files, "nothere.bin", "R", 0, slot, result);
  EXPECT_EQ(result, 2);
  // A failed open must not keep a slot.
  EXPECT_EQ(f.open_count(), 0);

  // Found ignoring case, read through a buffer smaller than the reads.
  f.Open(h.pc.files, "DATA.BIN", "R", 3, slot, result);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(f.ReadString(slot, 4), "0123");
  EXPECT_EQ(f.FileSize(slot), 10);
  EXPECT_EQ(f.ReadString(slot, 2), "45");
  // Positions count from 1: seeking to 2 makes '1' the next byte. Bytes buffered before the seek
  // must not be returned after it.
  f.Seek(slot, 2);
  EXPECT_EQ(f.ReadString(slot, 3), "123");
  EXPECT_EQ(f.ReadString(slot, 100), "456789");
  EXPECT_EQ(f.ReadString(slot, 1), "");
  EXPECT_EQ(f.LastError(slot), 0);
  std::array<std::uint8_t, 4> block{};
  f.Seek(slot, 9);
  // 50 bytes are asked for, the block holds 4, and only "89" is left from position 9, so 2 are
  // read.
  EXPECT_EQ(f.ReadBlock(slot, block, 50), 2);  // never past the buffer, short at the end
  EXPECT_EQ(block[0], '8');
  f.Close(slot);
  EXPECT_EQ(f.LastError(slot), 6);
  EXPECT_EQ(f.ReadString(slot, 3), "");

  // Text reading gets a buffer of its own and refuses block reads.
  f.Open(h.pc.files, "Data.bin", "RT", 0, slot, result);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(f.ReadBlock(slot, block, 2), 0);
  EXPECT_EQ(f.LastError(slot), 1);
  // The refused block read has not moved the position, so the text starts at its first byte.
  EXPECT_EQ(f.ReadString(slot, 2), "01");
  f.Close(slot);

  // Create empties the file; append opens at its end; a write-only file refuses reads.
  f.Open(h.pc.files, "Data.bin", "C", 0, slot, result);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(f.FileSize(slot), 0);
  EXPECT_EQ(f.ReadString(slot, 1), "");
  EXPECT_EQ(f.LastError(slot), 5);
  f.Close(slot);
  h.dir.Write("Log.txt", "abc");
  f.Open(h.pc.files, "Log.txt", "RA", 0, slot, result);
  // The file holds "abc", but the position is already behind it.
  EXPECT_EQ(f.ReadString(slot, 3), "");
  f.Close(slot);
}

TEST(FileSlots, AtMostFiftyFilesAreOpen) {
  testing::Harness h;
  h.dir.Write("a", "x");
  FileSlots f;
  int slot = 0, result = 0;
  for (int i = 1; i <= 50; ++i) {
    f.Open(h.pc.files, "a", "R", 0, slot, result);
    ASSERT_EQ(result, 0);
    // Slots are handed out from 1 upwards.
    EXPECT_EQ(slot, i);
  }
  f.Open(h.pc.files, "a", "R", 0, slot, result);
  EXPECT_EQ(result, 4);
  EXPECT_EQ(f.open_count(), 50);
  f.Close(17);
  f.Open(h.pc.files, "a", "R", 0, slot, result);
  // The freed slot is used again, since it is the only one free.
  EXPECT_EQ(slot, 17);
  // 0 and 51 lie just outside the valid slots and give the same code as a closed slot.
  EXPECT_EQ(f.LastError(0), 6);
  EXPECT_EQ(f.LastError(51), 6);
}

}  // namespace
}  // namespace korvanda
