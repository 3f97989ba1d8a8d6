// The emulated screen drawn as a person sees it, at its mode's own size:
// graphics pixels through the DAC; text cells in the built-in font of the
// mode's cell height, through the palette registers. The window draws every
// frame through this, and screen pictures are taken from it.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/display.h"

namespace korvanda::machine {

// How a pixel's word holds its colour: 0xRRGGBB, or the bytes R, G, B and
// 255 as a little-endian machine lays the word out (a canvas's order).
enum class PixelOrder { Rgb, Rgba };

// An image of pixels in its order, row by row.
struct Image {
  int width = 0;
  int height = 0;
  PixelOrder order = PixelOrder::Rgb;
  std::vector<std::uint32_t> pixels;
};

// What blinks, blinking text and the cursor, is shown in its "on" phase when
// set; the cursor shows only when the display's cursor is visible too.
struct BlinkPhase {
  bool text_on = true;
  bool cursor_on = true;
};

// The scale of a mode's pixels that gives the screen its 4:3 shape: 200
// lines are shown doubled, as a VGA does, and 320 columns too.
struct PixelScale {
  int x = 1;
  int y = 1;
};
PixelScale BaseScale(const Display& display);
// How many times the base scale fits the given pixel area whole; 0 when
// even once does not.
int FitFactor(const Display& display, int width_px, int height_px);

// Draws the display into out (text mode: 640 x 400).
void RenderDisplay(const Display& display, BlinkPhase phase, Image& out);

// What the blink phase changes in the picture (text mode only): each
// blinking cell, all in its background colour in the "off" phase, and the
// cursor, drawn in its cell's foreground in the "on" phase. A presenter that
// blinks them by other means draws the rest with BlinkPhase{true, false}.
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

// The screen as a picture of it shows it: blinking text lit, no cursor.
std::vector<Rgb> ScreenPicture(const Display& display);

}  // namespace korvanda::machine
