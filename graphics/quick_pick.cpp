/*
 * Shows a picture with a prompt, then loops: draw five numbers, wait for a key, blank them for the
 * next set. Every way out, help request included, goes through Leave, which releases the text
 * screen buffers and restores text mode.
 */
#include "graphics/quick_pick.h"

#include <algorithm>
#include <optional>
#include <string>

#include "graphics/bmp.h"

namespace korvanda::graphics {

namespace {

constexpr std::string_view kPrompt = " <space> change numbers    <enter> menu";

// Asks KeyPending first because WaitKey would otherwise hold up the drawing.
std::optional<machine::Key> PendingKey(machine::Keyboard& keyboard) {
  if (!keyboard.KeyPending()) return std::nullopt;
  return keyboard.WaitKey();
}

void ShowPicks(Graphics& g, const std::array<int, 5>& picks) {
  g.SetColors(kDigitColour, kDigitBackground);
  for (std::size_t i = 0; i < picks.size(); ++i) {
    const std::string text = " " + std::to_string(picks[i]);
    // The leading space puts the digits 8 pixels in; two digits start 3 further left, so at place
    // 13 a 7 starts at 21 and a 12 at 18.
    const int x = kPickPlaces[i].x - (picks[i] >= 10 ? 3 : 0);
    g.Banner(text, x, kPickPlaces[i].y, 1, 1);
  }
}

void ErasePicks(Graphics& g) {
  g.SetColors(kEraseColour, kEraseColour);
  // Starts at x + 5, where the first of two digits begins.
  for (const PickPlace& p : kPickPlaces) g.DrawBox(p.x + 5, p.y - 1, p.x + 19, p.y + 7, 1);
}

// Until Enter or Esc: false. Space: true, for a new set.
bool WaitForChoice(machine::Keyboard& keyboard) {
  // Keys pressed while the numbers were being drawn don't count as an answer.
  keyboard.DiscardTypeAhead();
  for (;;) {
    const machine::Key k = keyboard.WaitKey();
    if (k == machine::keys::Enter || k == machine::keys::Esc) return false;
    if (k == machine::keys::Space) return true;
  }
}

void Leave(Graphics& g, textwin::ScreenBufferState& buffers) {
  textwin::ReleaseScreenBuffers(buffers, g.pc().console);
  g.SetMode4(0);
}

}  // namespace

std::array<int, 5> DrawPicks(machine::Random& random) {
  std::array<int, 5> picks{};
  for (std::size_t i = 0; i < picks.size(); ++i) {
    int n = 0;
    do {
      // 0.5 gives 25; 0.9 gives 45 and is drawn again.
      n = static_cast<int>(random.Uniform() * 51);
    } while (n < 1 || n > 39 ||
             std::find(picks.begin(), picks.begin() + static_cast<std::ptrdiff_t>(i), n) !=
                 picks.begin() + static_cast<std::ptrdiff_t>(i));
    picks[i] = n;
  }
  return picks;
}

void QuickPickScreen(Graphics& g, textwin::ScreenBufferState& buffers) {
  machine::Pc& pc = g.pc();
  g.SetMode13(1);
  int result = 0;
  ShowBmp(g, "Korvanda.BMP", 0, 0, result);
  if (result != 0) return Leave(g, buffers);
  g.SetTextPos(25, 1);
  g.SetColors(kPromptColour, kPromptBackground);
  // No line feed here: on the last row it would scroll the picture.
  g.PrintGraphics(kPrompt);
  try {
    for (;;) {
      // Keys typed before a set is drawn: Enter first, or Esc second, leaves.
      const auto first = PendingKey(pc.keyboard);
      const auto second = PendingKey(pc.keyboard);
      if (first == machine::keys::Enter || second == machine::keys::Esc) break;
      ShowPicks(g, DrawPicks(pc.random));
      if (!WaitForChoice(pc.keyboard)) break;
      ErasePicks(g);
    }
  } catch (const machine::HelpRequested&) {
    // The help is a text screen.
    Leave(g, buffers);
    throw;
  }
  Leave(g, buffers);
}

}  // namespace korvanda::graphics
