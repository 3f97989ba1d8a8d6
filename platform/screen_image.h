// The screen as a picture for presenters that draw pixels themselves (the
// window and the web page): the display at its mode's own size, the whole
// scale that fits it to a window, and typed text turned into keys.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/display.h"
#include "platform/keyboard.h"

namespace korvanda::platform {

// Row `row` (0-15) of the 8 x 16 glyph of a code page 437 character: one
// byte, the most significant bit the leftmost pixel.
using GlyphRowFn = std::uint8_t (*)(std::uint8_t ch, int row);

// An image of 0xRRGGBB pixels.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// What blinks is shown in its "on" phase when blink_on is set.
struct BlinkPhase {
  bool text_on = true;
  bool cursor_on = true;
};

// The display drawn at its mode's own size (text mode: 640 x 400).
void RenderDisplay(const Display& display, GlyphRowFn glyph_row, BlinkPhase phase, Image& out);

// Whole-number scale of a mode's picture in a window of the given size.
struct WindowScale {
  int x = 1;
  int y = 1;
};
WindowScale ScaleToFit(const Display& display, int window_w, int window_h);

// What the blink phase changes in RenderDisplay's picture (text mode only):
// each blinking cell, all in its background colour in the "off" phase, and
// the cursor, drawn in its cell's foreground in the "on" phase.
struct BlinkRect {
  enum class Kind { HiddenText, Cursor };
  Kind kind = Kind::HiddenText;
  int x = 0;  // top-left pixel
  int y = 0;
  int width = 0;
  int height = 0;
  std::uint32_t rgb = 0;  // 0xRRGGBB
};
std::vector<BlinkRect> BlinkRects(const Display& display);

// The code page 437 characters of a text event, each a key.
std::vector<Key> KeysFromText(const char* utf8);

}  // namespace korvanda::platform
