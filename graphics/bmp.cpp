#include "graphics/bmp.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace korvanda::graphics {

namespace {

constexpr int kHeaderBytes = 54;
constexpr int kPaletteBytes = 1024;

// Lowest byte first. The bytes 36 04 00 00 (hex) give 54 + 4 * 256 = 1078. The inner cast keeps a
// byte above 127 from being sign-extended into the higher ones.
std::uint32_t U32(const std::string& h, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<std::uint8_t>(h[at])) |
         (static_cast<std::uint32_t>(static_cast<std::uint8_t>(h[at + 1])) << 8) |
         (static_cast<std::uint32_t>(static_cast<std::uint8_t>(h[at + 2])) << 16) |
         (static_cast<std::uint32_t>(static_cast<std::uint8_t>(h[at + 3])) << 24);
}
std::uint16_t U16(const std::string& h, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(h[at]) | (static_cast<std::uint8_t>(h[at + 1]) << 8));
}

// Every check of the header, in order; 0 when the picture can be drawn.
int Check(const std::string& h, long long file_bytes, int x, int y) {
  if (h.size() < 2 || h[0] != 'B' || h[1] != 'M') return kBmpNotBmp;
  // Shorter than its own header: it cannot be the size it claims.
  if (h.size() < static_cast<std::size_t>(kHeaderBytes)) return kBmpSizeMismatch;
  if (U16(h, 26) != 1 || U16(h, 28) != 8) return kBmpNotEightBit;
  if (U32(h, 30) != 0) return kBmpCompressed;
  if (static_cast<long long>(U32(h, 2)) != file_bytes) return kBmpSizeMismatch;
  // Read as signed, so a negative height, the BMP form with the top row first, is refused as below
  // 1.
  const long long width = static_cast<std::int32_t>(U32(h, 18));
  const long long height = static_cast<std::int32_t>(U32(h, 22));
  if (width < 1 || width > 320 || height < 1 || height > 200) return kBmpBadDimensions;
  if (x + width > 320 || y + height > 200) return kBmpDoesNotFit;
  // The rows must lie within the file (the last row's padding may be missing).
  const long long row_bytes = (width + 3) / 4 * 4;
  // A 10 x 3 picture whose pixels start at 1078 has rows of 12 bytes and needs 1078 + 2 * 12 + 10
  // = 1112.
  if (static_cast<long long>(U32(h, 10)) + (height - 1) * row_bytes + width > file_bytes) return kBmpSizeMismatch;
  return 0;
}

}  // namespace

void ShowBmp(Graphics& g, std::string_view name, int x, int y, int& result) {
  FileSlots& files = g.state().files;
  result = 0;
  int slot = 0;
  files.Open(g.pc().files, name, "R", 0, slot, result);
  if (result != 0) return;
  auto finish = [&](int code) {
    result = code;
    files.Close(slot);
  };
  const std::string header = files.ReadString(slot, kHeaderBytes);
  if (const int e = files.LastError(slot); e != 0) return finish(e);
  const long long file_bytes = files.FileSize(slot);
  if (const int e = files.LastError(slot); e != 0) return finish(e);
  if (const int refused = Check(header, file_bytes, x, y); refused != 0) return finish(refused);

  const std::string palette = files.ReadString(slot, kPaletteBytes);
  if (const int e = files.LastError(slot); e != 0) return finish(e);
  g.LoadPalette(std::span(reinterpret_cast<const std::uint8_t*>(palette.data()), palette.size()), 256);

  const int width = static_cast<int>(U32(header, 18));
  const int height = static_cast<int>(U32(header, 22));
  const int row_bytes = (width + 3) / 4 * 4;
  files.Seek(slot, static_cast<long long>(U32(header, 10)) + 1);
  if (const int e = files.LastError(slot); e != 0) return finish(e);
  // All rows in one read rather than one read a row: the picture is drawn
  // at every start.
  const std::string rows = files.ReadString(slot, height * row_bytes);
  if (const int e = files.LastError(slot); e != 0) return finish(e);
  for (int i = 0; i < height; ++i) {
    // Each pixel's colour set as the foreground and the pixel put. The last
    // row's padding may be missing.
    const int at = i * row_bytes;
    const int n = std::clamp(static_cast<int>(rows.size()) - at, 0, width);
    if (n > 0) g.PutPixelRun(x, y + height - 1 - i, reinterpret_cast<const std::uint8_t*>(rows.data()) + at, n);
  }
  finish(0);
}

}  // namespace korvanda::graphics
