/*
 * Draws a display into 0xRRGGBB words with glyph rows from the caller's function, finds the whole
 * scale for a window, and turns typed UTF-8 into keys. RenderDisplay takes the cursor from
 * BlinkRects, so a presenter that overlays those rectangles itself agrees with the drawn picture.
 * KeysFromText stands apart from the drawing and touches no display.
 */
#include "platform/screen_image.h"

#include <algorithm>

#include "platform/cp437.h"

namespace korvanda::platform {
namespace {

std::uint32_t Pack(Rgb c) { return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b; }

// BlinkRects reads the cell under the cursor only after this has confirmed that the position is on
// the grid. Bit 0x20 of the start line switches the cursor off.
bool CursorShown(const Display& display) {
  const CursorState& cur = display.cursor();
  return cur.visible && cur.start_line <= cur.end_line && (cur.start_line & 0x20) == 0 && cur.row >= 1 &&
         cur.row <= display.rows() && cur.col >= 1 && cur.col <= display.cols();
}

}  // namespace

void RenderDisplay(const Display& display, GlyphRowFn glyph_row, BlinkPhase phase, Image& out) {
  const ModeGeometry& g = display.geometry();
  out.width = g.width_px;
  out.height = g.height_px;
  // Starting from black matters in graphics modes, where the display's pixels may end before the
  // image does.
  out.pixels.assign(static_cast<std::size_t>(g.width_px) * static_cast<std::size_t>(g.height_px), 0);
  if (display.graphics()) {
    std::array<std::uint32_t, 256> palette{};
    for (int i = 0; i < 256; ++i) palette[static_cast<std::size_t>(i)] = Pack(display.DacColour(i));
    const std::vector<std::uint8_t>& px = display.pixels();
    for (std::size_t i = 0; i < px.size() && i < out.pixels.size(); ++i) out.pixels[i] = palette[px[i]];
    return;
  }
  std::array<std::uint32_t, 16> colours{};
  for (int i = 0; i < 16; ++i) colours[static_cast<std::size_t>(i)] = Pack(display.TextColour(i));
  const int ch_w = g.cell_width_px, ch_h = g.cell_height_px;
  for (int r = 1; r <= display.rows(); ++r) {
    for (int c = 1; c <= display.cols(); ++c) {
      const Cell cell = display.cell(r, c);
      // Bit 7 is the blink flag, so only bits 4 to 6 choose the background.
      const std::uint32_t bg = colours[(cell.attr >> 4) & 7];
      const bool hidden = (cell.attr & 0x80) != 0 && !phase.text_on;
      const std::uint32_t fg = hidden ? bg : colours[cell.attr & 15];
      for (int y = 0; y < ch_h; ++y) {
        const std::uint8_t bits = glyph_row(cell.ch, y);
        std::uint32_t* p = &out.pixels[static_cast<std::size_t>(((r - 1) * ch_h + y) * g.width_px + (c - 1) * ch_w)];
        for (int x = 0; x < ch_w; ++x) p[x] = (bits & (0x80 >> x)) ? fg : bg;
      }
    }
  }
  if (!phase.cursor_on) return;
  for (const BlinkRect& b : BlinkRects(display)) {
    // Hidden text is skipped because the cell loop has already applied the text phase.
    if (b.kind != BlinkRect::Kind::Cursor) continue;
    for (int y = b.y; y < b.y + b.height; ++y) {
      std::fill_n(&out.pixels[static_cast<std::size_t>(y * g.width_px + b.x)], b.width, b.rgb);
    }
  }
}

WindowScale ScaleToFit(const Display& display, int window_w, int window_h) {
  const ModeGeometry& g = display.geometry();
  const int bx = g.width_px < 640 ? 2 : 1;
  const int by = g.height_px <= 200 ? 2 : 1;
  // Starts at 1, so a window too small for the base scale still gets that scale. For 320 x 200 in
  // 1300 x 900, twice the base 640 x 400 fits and three times does not, giving 4 x 4.
  int k = 1;
  while (g.width_px * bx * (k + 1) <= window_w && g.height_px * by * (k + 1) <= window_h) ++k;
  return WindowScale{bx * k, by * k};
}

std::vector<BlinkRect> BlinkRects(const Display& display) {
  std::vector<BlinkRect> out;
  if (display.graphics()) return out;
  const ModeGeometry& g = display.geometry();
  const int ch_w = g.cell_width_px, ch_h = g.cell_height_px;
  for (int r = 1; r <= display.rows(); ++r) {
    for (int c = 1; c <= display.cols(); ++c) {
      const std::uint8_t attr = display.cell(r, c).attr;
      if ((attr & 0x80) == 0) continue;
      out.push_back(BlinkRect{BlinkRect::Kind::HiddenText, (c - 1) * ch_w, (r - 1) * ch_h, ch_w, ch_h,
                              Pack(display.TextColour((attr >> 4) & 7))});
    }
  }
  const CursorState& cur = display.cursor();
  if (CursorShown(display)) {
    // Scan lines of an 8-line cell, as the BIOS gives them, stretched to 16.
    const int k = cur.end_line < 8 ? 2 : 1;
    const int top = std::min(cur.start_line * k, ch_h - 1);
    const int bottom = std::min(cur.end_line * k + (k - 1), ch_h - 1);
    out.push_back(BlinkRect{BlinkRect::Kind::Cursor, (cur.col - 1) * ch_w, (cur.row - 1) * ch_h + top, ch_w,
                            bottom - top + 1, Pack(display.TextColour(display.cell(cur.row, cur.col).attr & 15))});
  }
  return out;
}

std::vector<Key> KeysFromText(const char* utf8) {
  std::vector<Key> out;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p != 0) {
    char32_t cp = 0;
    int len = 1;
    // The lead byte tells the sequence's length and holds the top bits of the code point. A byte
    // that can start nothing is skipped alone.
    if (*p < 0x80) {
      cp = *p;
    } else if ((*p & 0xE0) == 0xC0) {
      cp = *p & 0x1F, len = 2;
    } else if ((*p & 0xF0) == 0xE0) {
      cp = *p & 0x0F, len = 3;
    } else if ((*p & 0xF8) == 0xF0) {
      cp = *p & 0x07, len = 4;
    } else {
      ++p;
      continue;
    }
    bool ok = true;
    for (int i = 1; i < len; ++i) {
      if ((p[i] & 0xC0) != 0x80) {
        ok = false;
        // Only the bytes before the bad one are dropped, so that one is examined next as a new
        // start. The closing zero fails the test too, which keeps the scan from running past the
        // end of the string.
        len = i;
        break;
      }
      // Each further byte adds six bits: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    p += len;
    if (!ok) continue;
    if (cp < 0x20 || cp == 0x7F) continue;  // controls come as key events
    const int ch = UnicodeToCp437(cp);
    // A result of zero or less makes no key, and the character is dropped.
    if (ch > 0) out.push_back(Key{static_cast<std::uint8_t>(ch), 0});
  }
  return out;
}

}  // namespace korvanda::platform
