// Sixel graphics from a picture of palette colours: each colour exact (as
// far as sixels' percentages go), run-length coded, six pixel rows a band.
// Pure and quick, as a screen of at most 256 colours allows.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/display.h"

namespace korvanda::host {

// pixels: colour indexes, width x height, row by row.
std::string EncodeSixel(const std::vector<std::uint8_t>& pixels, int width, int height,
                        const std::array<machine::Rgb, 256>& palette);

}  // namespace korvanda::host
