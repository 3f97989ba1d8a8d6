// Crafted BMP files for the picture loader's tests and fuzzing.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace korvanda::testing {

struct BmpLayout {
  std::int32_t width = 4;
  std::int32_t height = 3;
  std::uint16_t planes = 1;
  std::uint16_t bits = 8;
  std::uint32_t compression = 0;
  std::optional<std::uint32_t> size_field;  // default: the real length
  std::optional<std::uint32_t> offset;      // default: right after the palette
  // Pixel (x, y) of the picture, y from the top; default a pattern.
  std::function<std::uint8_t(int, int)> pixel = [](int x, int y) { return static_cast<std::uint8_t>(x * 7 + y * 3); };
  // Palette entry i as blue, green, red; default a ramp.
  std::function<std::uint32_t(int)> colour = [](int i) {
    return static_cast<std::uint32_t>((i & 255) | ((255 - i) << 8) | (((i * 5) & 255) << 16));
  };
};

inline void PutLe(std::string& s, std::size_t at, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 255);
}

inline std::string MakeBmp(const BmpLayout& b) {
  const std::size_t w = b.width > 0 ? static_cast<std::size_t>(b.width) : 0;
  const std::size_t h = b.height > 0 ? static_cast<std::size_t>(b.height) : 0;
  const std::size_t row = (w + 3) / 4 * 4;
  std::string s(54 + 1024, '\0');
  s[0] = 'B';
  s[1] = 'M';
  PutLe(s, 14, 40, 4);
  PutLe(s, 18, static_cast<std::uint32_t>(b.width), 4);
  PutLe(s, 22, static_cast<std::uint32_t>(b.height), 4);
  PutLe(s, 26, b.planes, 2);
  PutLe(s, 28, b.bits, 2);
  PutLe(s, 30, b.compression, 4);
  for (int i = 0; i < 256; ++i) PutLe(s, 54 + 4 * static_cast<std::size_t>(i), b.colour(i) & 0xFFFFFF, 4);
  const std::uint32_t offset = b.offset.value_or(static_cast<std::uint32_t>(s.size()));
  s.resize(std::max<std::size_t>(s.size(), offset), '\0');
  for (std::size_t y = h; y-- > 0;) {  // bottom row first
    std::string r(row, '\0');
    for (std::size_t x = 0; x < w; ++x) r[x] = static_cast<char>(b.pixel(static_cast<int>(x), static_cast<int>(y)));
    s += r;
  }
  PutLe(s, 10, offset, 4);
  PutLe(s, 2, b.size_field.value_or(static_cast<std::uint32_t>(s.size())), 4);
  return s;
}

}  // namespace korvanda::testing
