// Uncompressed 256-colour BMP pictures on the 320 x 200 screen: every check
// first, then the picture's palette, then the pixels row by row from the
// bottom as each row is read (the picture is never held whole).
#pragma once

#include <string_view>

#include "graphics/graphics.h"

namespace korvanda::graphics {

// Results of ShowBmp besides 0 (drawn) and the file services' error codes.
constexpr int kBmpNotBmp = -1;       // signature is not "BM"
constexpr int kBmpNotEightBit = -2;  // not 1 plane of 8 bits a pixel
constexpr int kBmpCompressed = -3;
constexpr int kBmpSizeMismatch = -4;   // recorded size is not the file's length
constexpr int kBmpBadDimensions = -5;  // width outside 1-320 or height outside 1-200
constexpr int kBmpDoesNotFit = -6;     // not on the screen at (x, y)

// Draws `name` with its top-left corner at (x, y). A file too short to hold
// the header or its rows is refused as kBmpSizeMismatch before anything is
// drawn; a palette cut short loads the entries it holds.
void ShowBmp(Graphics& g, std::string_view name, int x, int y, int& result);

}  // namespace korvanda::graphics
