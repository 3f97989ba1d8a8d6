/*
 * Turns the emulated display into pixels, reading its geometry, cells, colours and cursor afresh
 * on each call and keeping no state between calls. RenderDisplay sizes the image, then draws text
 * through RenderText or maps graphics pixels through a palette converted beforehand. CursorRect
 * serves both RenderText and BlinkRects, so a cursor drawn here and one blinked by a presenter
 * cover the same scan lines. Colours travel as 0xRRGGBB and pass InOrder only on their way into an
 * image.
 */
#include "machine/render.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "machine/fonts.h"

namespace korvanda::machine {
namespace {

std::uint32_t Pack(Rgb c) { return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b; }

// 0xRRGGBB in an image's order.
std::uint32_t InOrder(std::uint32_t rgb, PixelOrder order) {
  if (order == PixelOrder::Rgb) return rgb;
  // Swaps red and blue and sets the top byte to 255: 0x112233 becomes 0xFF332211.
  return ((rgb >> 16) & 0xFFu) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16) | 0xFF000000u;
}

Rgb Unpack(std::uint32_t p) {
  return Rgb{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p)};
}

// The cursor's scan lines in its cell, where the cursor shows at all.
std::optional<BlinkRect> CursorRect(const Display& display) {
  const ModeGeometry& g = display.geometry();
  const CursorState& cur = display.cursor();
  // Bit 5 of the start line hides the cursor, as in the PC's cursor shape call; a start past the
  // end leaves no lines to draw.
  if (!cur.visible || cur.start_line > cur.end_line || (cur.start_line & 0x20) != 0 || cur.row < 1 ||
      cur.row > display.rows() || cur.col < 1 || cur.col > display.cols()) {
    return std::nullopt;
  }
  // Scan lines of an 8-line cell, as the BIOS gives them, stretched to 16.
  const int ch_h = g.cell_height_px;
  const int k = cur.end_line < 8 ? 2 : 1;
  // Both ends stop at the cell's last line, so a tall shape cannot spill into the row below.
  const int top = std::min(cur.start_line * k, ch_h - 1);
  const int bottom = std::min(cur.end_line * k + (k - 1), ch_h - 1);
  return BlinkRect{BlinkRect::Kind::Cursor,    (cur.col - 1) * g.cell_width_px,
                   (cur.row - 1) * ch_h + top, g.cell_width_px,
                   bottom - top + 1,           Pack(display.TextColour(display.cell(cur.row, cur.col).attr & 15))};
}

void RenderText(const Display& display, BlinkPhase phase, Image& out) {
  const ModeGeometry& g = display.geometry();
  const Font& font = FontOfHeight(g.cell_height_px);
  std::array<std::uint32_t, 16> colours{};
  for (int i = 0; i < 16; ++i) colours[static_cast<std::size_t>(i)] = InOrder(Pack(display.TextColour(i)), out.order);
  const int ch_w = g.cell_width_px, ch_h = g.cell_height_px;
  for (int r = 1; r <= display.rows(); ++r) {
    for (int c = 1; c <= display.cols(); ++c) {
      const Cell cell = display.cell(r, c);
      // Bit 7 is the blink flag, which leaves three bits for the background: attribute 0x9E is
      // blinking colour 14 on colour 1.
      const std::uint32_t bg = colours[(cell.attr >> 4) & 7];
      const bool hidden = (cell.attr & 0x80) != 0 && !phase.text_on;
      const std::uint32_t fg = hidden ? bg : colours[cell.attr & 15];
      std::uint32_t* p = &out.pixels[static_cast<std::size_t>((r - 1) * ch_h * g.width_px + (c - 1) * ch_w)];
      if (ch_w == 8) {
        // A row of eight pixels as two vectors: each lane takes its bit's
        // colour without a branch.
        using Pixels4 = std::uint32_t __attribute__((vector_size(16)));
        constexpr Pixels4 kLeft = {0x80, 0x40, 0x20, 0x10};
        constexpr Pixels4 kRight = {0x08, 0x04, 0x02, 0x01};
        const Pixels4 back = Pixels4{} + bg;
        // The comparison below makes a set bit's lane all ones, so back ^ flip gives fg there; a
        // clear bit's lane is zero and keeps bg.
        const Pixels4 flip = Pixels4{} + (fg ^ bg);
        for (int y = 0; y < ch_h; ++y, p += g.width_px) {
          const Pixels4 bits = Pixels4{} + font.Row(cell.ch, y);
          const Pixels4 left = back ^ (flip & reinterpret_cast<Pixels4>((bits & kLeft) != 0));
          const Pixels4 right = back ^ (flip & reinterpret_cast<Pixels4>((bits & kRight) != 0));
          // Copied by memcpy because p need not be aligned to 16 bytes.
          std::memcpy(p, &left, 16);
          std::memcpy(p + 4, &right, 16);
        }
        continue;
      }
      for (int y = 0; y < ch_h; ++y, p += g.width_px) {
        const std::uint8_t bits = font.Row(cell.ch, y);
        // From the ninth column on the mask is 0, so a wider cell ends in background.
        for (int x = 0; x < ch_w; ++x) p[x] = (bits & (0x80 >> x)) ? fg : bg;
      }
    }
  }
  // Drawn after the cells, whose pixels would otherwise cover it.
  if (const std::optional<BlinkRect> c = CursorRect(display); c && phase.cursor_on) {
    for (int y = c->y; y < c->y + c->height; ++y) {
      std::fill_n(&out.pixels[static_cast<std::size_t>(y * g.width_px + c->x)], c->width, InOrder(c->rgb, out.order));
    }
  }
}

}  // namespace

PixelScale BaseScale(const Display& display) {
  const ModeGeometry& g = display.geometry();
  // 320 x 200 is scaled 2 by 2, 640 x 200 is scaled 1 by 2.
  return PixelScale{g.width_px < 640 ? 2 : 1, g.height_px <= 200 ? 2 : 1};
}

int FitFactor(const Display& display, int width_px, int height_px) {
  const ModeGeometry& g = display.geometry();
  const PixelScale s = BaseScale(display);
  // For 320 x 200 the base is 640 x 400; an area of 1920 x 1080 gives 2, as a third step would
  // need 1200 lines.
  int k = 0;
  while (g.width_px * s.x * (k + 1) <= width_px && g.height_px * s.y * (k + 1) <= height_px) ++k;
  return k;
}

void RenderDisplay(const Display& display, BlinkPhase phase, Image& out) {
  const ModeGeometry& g = display.geometry();
  out.width = g.width_px;
  out.height = g.height_px;
  // Every pixel is drawn below: nothing to clear first.
  out.pixels.resize(static_cast<std::size_t>(g.width_px) * static_cast<std::size_t>(g.height_px));
  if (!display.graphics()) {
    RenderText(display, phase, out);
    return;
  }
  std::array<std::uint32_t, 256> palette{};
  for (int i = 0; i < 256; ++i) palette[static_cast<std::size_t>(i)] = InOrder(Pack(display.DacColour(i)), out.order);
  const std::vector<std::uint8_t>& px = display.pixels();
  // Should the two sizes differ, the smaller bounds the copy and the remaining image pixels are
  // filled with black.
  const std::size_t drawn = std::min(px.size(), out.pixels.size());
  for (std::size_t i = 0; i < drawn; ++i) out.pixels[i] = palette[px[i]];
  std::fill(out.pixels.begin() + static_cast<std::ptrdiff_t>(drawn), out.pixels.end(), InOrder(0, out.order));
}

std::vector<BlinkRect> BlinkRects(const Display& display) {
  std::vector<BlinkRect> out;
  if (display.graphics()) return out;
  const ModeGeometry& g = display.geometry();
  for (int r = 1; r <= display.rows(); ++r) {
    for (int c = 1; c <= display.cols(); ++c) {
      const std::uint8_t attr = display.cell(r, c).attr;
      if ((attr & 0x80) == 0) continue;
      out.push_back(BlinkRect{BlinkRect::Kind::HiddenText, (c - 1) * g.cell_width_px, (r - 1) * g.cell_height_px,
                              g.cell_width_px, g.cell_height_px, Pack(display.TextColour((attr >> 4) & 7))});
    }
  }
  // Added last, so that painting in list order puts the cursor over a blinking cell.
  if (const std::optional<BlinkRect> cursor = CursorRect(display)) out.push_back(*cursor);
  return out;
}

std::vector<Rgb> ScreenPicture(const Display& display) {
  Image image;
  // A new Image has Rgb order, which Unpack relies on: it takes red from bits 16 to 23.
  RenderDisplay(display, BlinkPhase{true, false}, image);
  std::vector<Rgb> out(image.pixels.size());
  std::transform(image.pixels.begin(), image.pixels.end(), out.begin(), Unpack);
  return out;
}

}  // namespace korvanda::machine
