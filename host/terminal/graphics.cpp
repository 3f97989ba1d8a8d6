// Graphics screens as pictures: the screen is scaled by whole factors (each
// emulated pixel an exact block of terminal pixels), padded to whole cells,
// and written as sixels (sixel.h), or encoded by chafa as kitty graphics.
// libchafa (and glib with it) is loaded at the first kitty picture. The
// block symbols are symbols.cpp's.
#include "host/terminal/graphics.h"

#include <algorithm>
#include <array>

#include "machine/cp437.h"
#include "host/dynamic_library.h"
#include "host/terminal/sixel.h"
#include "host/terminal/chafa.h"

namespace korvanda::host {

namespace {

// A cell size to assume where the terminal does not tell its pixels.
constexpr int kDefaultCellWidthPx = 8;
constexpr int kDefaultCellHeightPx = 16;

}  // namespace

// The functions are found in libchafa or in what it depends on (glib).
std::unique_ptr<ChafaApi> LoadChafa(const char* library, std::string& why) {
  DynamicLibrary lib(library);
  auto api = std::make_unique<ChafaApi>();
#define KORVANDA_CHAFA_RESOLVE(name) lib.Resolve(api->name, #name);
  KORVANDA_CHAFA_FUNCTIONS(KORVANDA_CHAFA_RESOLVE)
#undef KORVANDA_CHAFA_RESOLVE
  if (!lib.ok()) {
    why = lib.why();
    return nullptr;
  }
  return api;
}

TerminalGraphics::TerminalGraphics(ColourDepth depth, GraphicsProtocol protocol, const char* chafa_library)
    : chafa_library_(chafa_library != nullptr ? chafa_library : kChafaLibrary), depth_(depth), protocol_(protocol) {}

TerminalGraphics::~TerminalGraphics() = default;

const ChafaApi* TerminalGraphics::Chafa() {
  if (!chafa_tried_) {
    chafa_tried_ = true;
    chafa_ = LoadChafa(chafa_library_.c_str(), chafa_why_not_);
  }
  return chafa_.get();
}

// Sixels are written here; kitty's pictures (and sixels shrunk to a
// terminal too small for the screen) come from chafa.
bool TerminalGraphics::DrawsPixels() {
  return protocol_ == GraphicsProtocol::Sixel || (protocol_ == GraphicsProtocol::Kitty && Chafa() != nullptr);
}

std::vector<std::uint8_t> TerminalGraphics::Rgba8(const machine::Display& display, int sx, int sy, int width,
                                                  int height) const {
  const machine::ModeGeometry& g = display.geometry();
  std::array<machine::Rgb, 256> palette{};
  for (int i = 0; i < 256; ++i) palette[static_cast<std::size_t>(i)] = display.DacColour(i);
  // Opaque black where the screen does not reach; four bytes a pixel keep
  // every row aligned, whatever the width.
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 255;
  const std::vector<std::uint8_t>& px = display.pixels();
  for (int y = 0; y < g.height_px && y * sy < height; ++y) {
    for (int x = 0; x < g.width_px && x * sx < width; ++x) {
      const machine::Rgb c = palette[px[static_cast<std::size_t>(y * g.width_px + x)]];
      for (int dy = 0; dy < sy && y * sy + dy < height; ++dy) {
        std::uint8_t* row = &out[(static_cast<std::size_t>(y * sy + dy) * static_cast<std::size_t>(width)) * 4];
        for (int dx = 0; dx < sx && x * sx + dx < width; ++dx) {
          std::uint8_t* p = row + static_cast<std::size_t>(x * sx + dx) * 4;
          p[0] = c.r;
          p[1] = c.g;
          p[2] = c.b;
        }
      }
    }
  }
  return out;
}

PixelPlan PlanPixels(const machine::Display& display, const TermGeometry& term, GraphicsProtocol protocol,
                     bool keeps_whole_picture) {
  PixelPlan plan;
  const machine::ModeGeometry& g = display.geometry();
  const bool known = term.width_px > 0 && term.height_px > 0 && term.cols > 0 && term.rows > 0;
  plan.cell_w = known ? std::max(term.width_px / term.cols, 1) : kDefaultCellWidthPx;
  plan.cell_h = known ? std::max(term.height_px / term.rows, 1) : kDefaultCellHeightPx;
  const machine::PixelScale base = machine::BaseScale(display);
  const int cols = std::max(term.cols, 1), rows = std::max(term.rows, 1);
  // Drawing down to the last row would scroll the terminal: the room is one
  // row short, unless sixel scrolling can be turned off.
  const int short_k = machine::FitFactor(display, cols * plan.cell_w, (rows - 1) * plan.cell_h);
  const int full_k = machine::FitFactor(display, cols * plan.cell_w, rows * plan.cell_h);
  plan.k = short_k;
  if (protocol == GraphicsProtocol::Sixel && full_k > short_k) {
    if (keeps_whole_picture) {
      plan.no_scroll = true;
      plan.k = full_k;
    } else if (short_k == 0) {
      plan.k = full_k;
      plan.last_row_as_text = true;
    }
  }
  if (!known && plan.k == 0) plan.k = 1;
  if (plan.k >= 1) {
    plan.width = g.width_px * base.x * plan.k;
    plan.height = g.height_px * base.y * plan.k;
  } else {
    // Too small for whole factors: the best fit with the same shape.
    const double f = std::min(static_cast<double>(cols * plan.cell_w) / (g.width_px * base.x),
                              static_cast<double>((rows - 1) * plan.cell_h) / (g.height_px * base.y));
    plan.width = std::max(static_cast<int>(g.width_px * base.x * f), 1);
    plan.height = std::max(static_cast<int>(g.height_px * base.y * f), 1);
  }
  if (plan.last_row_as_text) plan.height = (rows - 1) * plan.cell_h;
  plan.cols = (plan.width + plan.cell_w - 1) / plan.cell_w;
  plan.rows = (plan.height + plan.cell_h - 1) / plan.cell_h;
  if (protocol == GraphicsProtocol::Sixel && !plan.last_row_as_text && !plan.no_scroll) {
    // Sixels come in bands of six lines: the picture must not lose its last
    // ones (with scrolling off it ends where it ends, at the screen's foot).
    while ((plan.rows * plan.cell_h) / 6 * 6 < plan.height) ++plan.rows;
  }
  // Centred; with scrolling off the terminal draws from its top-left corner.
  if (!plan.no_scroll) {
    plan.top = std::max((rows - 1 - plan.rows) / 2, 0);
    plan.left = std::max((cols - plan.cols) / 2, 0);
  }
  return plan;
}

std::string TerminalGraphics::PixelImage(const machine::Display& display, const TermGeometry& term) {
  std::vector<machine::Rgb> palette(256);
  for (int i = 0; i < 256; ++i) palette[static_cast<std::size_t>(i)] = display.DacColour(i);
  const bool same = sent_ && sent_mode_ == display.mode() && sent_pixels_ == display.pixels() &&
                    sent_palette_ == palette && sent_term_.rows == term.rows && sent_term_.cols == term.cols &&
                    sent_term_.width_px == term.width_px && sent_term_.height_px == term.height_px;
  if (same) return {};
  const machine::ModeGeometry& g = display.geometry();
  plan_ = PlanPixels(display, term, protocol_, keeps_whole_picture_);
  const machine::PixelScale base = machine::BaseScale(display);
  const int pad_w = plan_.cols * plan_.cell_w;
  const int pad_h = protocol_ != GraphicsProtocol::Sixel ? plan_.rows * plan_.cell_h
                    : plan_.no_scroll                    ? plan_.height
                                                         : (plan_.rows * plan_.cell_h) / 6 * 6;
  const bool whole = plan_.k >= 1;
  std::string out = "\x1b[" + std::to_string(plan_.top + 1) + ";" + std::to_string(plan_.left + 1) + "H";
  if (protocol_ == GraphicsProtocol::Sixel && whole) {
    // The screen's own colours, each emulated pixel an exact block; round
    // it (the padding) the border colour, colour 0.
    std::vector<std::uint8_t> indexes(static_cast<std::size_t>(pad_w) * static_cast<std::size_t>(pad_h), 0);
    const int sx = base.x * plan_.k, sy = base.y * plan_.k;
    for (int y = 0; y < pad_h && y / sy < g.height_px; ++y) {
      std::uint8_t* row = &indexes[static_cast<std::size_t>(y) * static_cast<std::size_t>(pad_w)];
      for (int x = 0; x < pad_w && x / sx < g.width_px; ++x) row[x] = display.pixel(x / sx, y / sy);
    }
    std::array<machine::Rgb, 256> colours{};
    std::copy(palette.begin(), palette.end(), colours.begin());
    // With sixel scrolling off the picture may reach the last row.
    if (plan_.no_scroll) out += "\x1b[?80h";
    out += EncodeSixel(indexes, pad_w, pad_h, colours);
    if (plan_.no_scroll) out += "\x1b[?80l";
    Remember(display, term, std::move(palette));
    return out;
  }
  const ChafaApi* chafa = Chafa();
  if (chafa == nullptr) return {};
  const ChafaApi& api = *chafa;
  // Each emulated pixel an exact block; otherwise chafa scales the picture
  // into the room.
  const std::vector<std::uint8_t> rgb = whole ? Rgba8(display, base.x * plan_.k, base.y * plan_.k, pad_w, pad_h)
                                              : Rgba8(display, 1, 1, g.width_px, g.height_px);

  ConfigRef config(api, api.chafa_canvas_config_new());
  api.chafa_canvas_config_set_geometry(config.p, plan_.cols, plan_.rows);
  api.chafa_canvas_config_set_cell_geometry(config.p, plan_.cell_w, plan_.cell_h);
  api.chafa_canvas_config_set_canvas_mode(config.p, CHAFA_CANVAS_MODE_TRUECOLOR);
  api.chafa_canvas_config_set_pixel_mode(
      config.p, protocol_ == GraphicsProtocol::Kitty ? CHAFA_PIXEL_MODE_KITTY : CHAFA_PIXEL_MODE_SIXELS);
  api.chafa_canvas_config_set_dither_mode(config.p, CHAFA_DITHER_MODE_NONE);
  api.chafa_canvas_config_set_preprocessing_enabled(config.p, FALSE);
  CanvasRef canvas(api, api.chafa_canvas_new(config.p));
  if (whole) {
    api.chafa_canvas_draw_all_pixels(canvas.p, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgb.data(), pad_w, pad_h, pad_w * 4);
  } else {
    api.chafa_canvas_draw_all_pixels(canvas.p, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgb.data(), g.width_px, g.height_px,
                                     g.width_px * 4);
  }
  // chafa's own table of sequences, for a terminal of the protocol's kind.
  gchar kitty_env[] = "TERM=xterm-kitty";
  gchar sixel_env[] = "TERM=mlterm";
  gchar* envp[] = {protocol_ == GraphicsProtocol::Kitty ? kitty_env : sixel_env, nullptr};
  ChafaTermInfo* info = api.chafa_term_db_detect(api.chafa_term_db_get_default(), envp);
  GString* printed = api.chafa_canvas_print(canvas.p, info);
  out.append(printed->str, printed->len);
  api.g_string_free(printed, TRUE);
  api.chafa_term_info_unref(info);
  Remember(display, term, std::move(palette));
  return out;
}

void TerminalGraphics::Remember(const machine::Display& display, const TermGeometry& term,
                                std::vector<machine::Rgb> palette) {
  sent_ = true;
  sent_mode_ = display.mode();
  sent_pixels_ = display.pixels();
  sent_palette_ = std::move(palette);
  sent_term_ = term;
}

void TerminalGraphics::Forget() { sent_ = false; }

std::string TerminalGraphics::ClearSequence() const {
  return protocol_ == GraphicsProtocol::Kitty ? "\x1b_Ga=d,d=A\x1b\\" : "";
}

}  // namespace korvanda::host
