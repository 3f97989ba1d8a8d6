// The quick-pick picture screen: five different random numbers from 1 to 39
// drawn onto the picture Korvanda.BMP; Space draws a new set, Enter or Esc
// leaves. Shown once at start-up and for main-menu choice 6.
#pragma once

#include <array>

#include "graphics/graphics.h"
#include "textwin/screen_buffers.h"

namespace korvanda::graphics {

struct PickPlace {
  int x = 0;  // top-left pixel of the number's text
  int y = 0;
};
constexpr std::array<PickPlace, 5> kPickPlaces{{{13, 155}, {49, 136}, {77, 119}, {108, 104}, {139, 93}}};

constexpr int kDigitColour = 133;
constexpr int kDigitBackground = 254;
constexpr int kPromptColour = 0;
constexpr int kPromptBackground = 149;
constexpr int kEraseColour = 255;

// Five different numbers 1-39 in the order drawn: each from the integer part
// of random x 51, drawn again while out of range or already taken.
std::array<int, 5> DrawPicks(machine::Random& random);

// Runs the screen to its end and leaves the 80 x 25 text mode. A missing or
// unusable picture ends it at once, silently. A help request (F1) switches
// to text mode before it goes on to the help.
void QuickPickScreen(Graphics& g, textwin::ScreenBufferState& buffers);

}  // namespace korvanda::graphics
