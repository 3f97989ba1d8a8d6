/*
 * Height lookups go through number lookups into one static table, whose entries view the glyph
 * arrays without copying them.
 */
#include "machine/fonts.h"

namespace korvanda::machine {

namespace font_data {
// Written into the build tree by tools/font_convert.
extern const std::uint8_t kFont8[2048];
// 256 glyphs of 14 rows: Row finds row 3 of glyph 65 at 65 * 14 + 3 = 913.
extern const std::uint8_t kFont14[3584];
extern const std::uint8_t kFont16[4096];
}  // namespace font_data

const Font& BuiltinFont(int number) {
  static const Font fonts[3] = {
      {8, font_data::kFont8},
      {14, font_data::kFont14},
      {16, font_data::kFont16},
  };
  return fonts[(number >= 0 && number <= 2) ? number : 0];
}

const Font& FontOfHeight(int height_px) {
  switch (height_px) {
    case 14: return BuiltinFont(1);
    case 16: return BuiltinFont(2);
    // Heights aren't rounded: 15 gives the 8-row font too.
    default: return BuiltinFont(0);
  }
}

}  // namespace korvanda::machine
