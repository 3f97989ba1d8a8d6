// The adapter's three built-in code page 437 fonts, 8 pixels wide: one byte
// a glyph row, the most significant bit the leftmost pixel, glyphs stored
// consecutively by character code. The glyphs are converted at build time
// from the system's VGA console fonts.
#pragma once

#include <cstdint>
#include <span>

namespace korvanda::machine {

struct Font {
  int height_px = 0;                    // rows a glyph: 8, 14 or 16
  std::span<const std::uint8_t> bytes;  // 256 * height_px

  // Row `row` of the glyph of `ch`; rows outside the glyph are empty.
  std::uint8_t Row(std::uint8_t ch, int row) const {
    if (row < 0 || row >= height_px) return 0;
    return bytes[static_cast<std::size_t>(ch) * static_cast<std::size_t>(height_px) + static_cast<std::size_t>(row)];
  }
};

// Font 0 is 8 x 8, 1 is 8 x 14, 2 is 8 x 16; any other number gives font 0.
const Font& BuiltinFont(int number);
// The font whose glyphs are `height_px` rows tall (8, 14 or 16; else 8 x 8).
const Font& FontOfHeight(int height_px);

}  // namespace korvanda::machine
