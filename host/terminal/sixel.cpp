/*
 * Turns a picture of colour indexes into one sixel string: a header with the size, definitions of
 * the colours in use, then the pixels in bands of six rows. Each colour present in a band gets a
 * pass of its own over the band's full width, and the passes together fill it.
 */
#include "host/terminal/sixel.h"

#include <bitset>

namespace korvanda::host {
namespace {

// From 4 on the counted form is shorter: "!4~" takes 3 bytes against 4, while at 3 both take 3.
void AppendRun(std::string& out, char sixel, int n) {
  if (n >= 4) {
    out += '!';
    out += std::to_string(n);
    out += sixel;
  } else {
    out.append(static_cast<std::size_t>(n), sixel);
  }
}

// Adding 127 rounds to the nearest percent: 2 gives 327 / 255 = 1, not 0.
int Percent(std::uint8_t v) { return (v * 100 + 127) / 255; }

}  // namespace

std::string EncodeSixel(const std::vector<std::uint8_t>& pixels, int width, int height,
                        const std::array<machine::Rgb, 256>& palette) {
  std::string out = "\x1bPq\"1;1;" + std::to_string(width) + ";" + std::to_string(height);
  std::bitset<256> used;
  for (const std::uint8_t p : pixels) used.set(p);
  for (int i = 0; i < 256; ++i) {
    if (!used.test(static_cast<std::size_t>(i))) continue;
    const machine::Rgb c = palette[static_cast<std::size_t>(i)];
    out += "#" + std::to_string(i) + ";2;" + std::to_string(Percent(c.r)) + ";" + std::to_string(Percent(c.g)) + ";" +
           std::to_string(Percent(c.b));
  }
  // A band's six rows, one column at a time.
  std::vector<std::uint8_t> column(static_cast<std::size_t>(width) * 6);
  for (int y0 = 0; y0 < height; y0 += 6) {
    const int rows = std::min(6, height - y0);
    std::bitset<256> in_band;
    for (int dy = 0; dy < rows; ++dy) {
      const std::size_t row = static_cast<std::size_t>(y0 + dy) * static_cast<std::size_t>(width);
      for (int x = 0; x < width; ++x) {
        const std::uint8_t p = pixels[row + static_cast<std::size_t>(x)];
        // Columns stay six entries apart even in a shorter last band, whose leftover entries are
        // not read.
        column[static_cast<std::size_t>(x) * 6 + static_cast<std::size_t>(dy)] = p;
        in_band.set(p);
      }
    }
    bool first = true;
    for (int colour = 0; colour < 256; ++colour) {
      if (!in_band.test(static_cast<std::size_t>(colour))) continue;
      // Returns to the band's left edge, so this colour lands on the same rows.
      if (!first) out += '$';
      first = false;
      out += '#' + std::to_string(colour);
      char run_char = 0;
      int run = 0, blanks = 0;
      for (int x = 0; x < width; ++x) {
        int bits = 0;
        for (int dy = 0; dy < rows; ++dy) {
          if (column[static_cast<std::size_t>(x) * 6 + static_cast<std::size_t>(dy)] == colour) bits |= 1 << dy;
        }
        // Bit 0 is the top row: first and third rows set give 1 + 4 = 5, so 'D'.
        const char c = static_cast<char>('?' + bits);
        // Blanks at the end of a colour's row are left out.
        if (bits == 0) {
          ++blanks;
          continue;
        }
        // The pending run goes out before the gap, or later columns would shift.
        if (blanks > 0) {
          if (run > 0) AppendRun(out, run_char, run);
          run = 0;
          AppendRun(out, '?', blanks);
          blanks = 0;
        }
        if (c == run_char && run > 0) {
          ++run;
        } else {
          if (run > 0) AppendRun(out, run_char, run);
          run_char = c;
          run = 1;
        }
      }
      if (run > 0) AppendRun(out, run_char, run);
    }
    out += '-';
  }
  out += "\x1b\\";
  return out;
}

}  // namespace korvanda::host
