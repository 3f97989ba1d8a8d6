// Graphics screens through libchafa. Symbols: chafa picks a block symbol and
// two colours per terminal cell from the screen's pixels; then the texts go
// on top. Pixels: the screen is scaled by whole factors (each emulated pixel
// an exact block of terminal pixels), padded to whole cells, and chafa
// encodes it as sixels or kitty graphics at the same size. libchafa (and
// glib with it) is loaded at the first graphics screen; where it cannot be,
// the screen's texts still show, on the screen's ground colour.
#include "host/terminal/graphics.h"

#include <chafa.h>

#include <algorithm>
#include <array>

#include "machine/cp437.h"
#include "host/dynamic_library.h"

namespace korvanda::platform {

#define KORVANDA_CHAFA_FUNCTIONS(X)                \
  X(chafa_canvas_config_new)                       \
  X(chafa_canvas_config_unref)                     \
  X(chafa_canvas_config_set_geometry)              \
  X(chafa_canvas_config_set_cell_geometry)         \
  X(chafa_canvas_config_set_canvas_mode)           \
  X(chafa_canvas_config_set_pixel_mode)            \
  X(chafa_canvas_config_set_dither_mode)           \
  X(chafa_canvas_config_set_preprocessing_enabled) \
  X(chafa_canvas_config_set_color_extractor)       \
  X(chafa_canvas_config_set_work_factor)           \
  X(chafa_canvas_config_set_symbol_map)            \
  X(chafa_canvas_new)                              \
  X(chafa_canvas_unref)                            \
  X(chafa_canvas_draw_all_pixels)                  \
  X(chafa_canvas_get_colors_at)                    \
  X(chafa_canvas_get_char_at)                      \
  X(chafa_canvas_print)                            \
  X(chafa_symbol_map_new)                          \
  X(chafa_symbol_map_unref)                        \
  X(chafa_symbol_map_add_by_tags)                  \
  X(chafa_symbol_map_remove_by_tags)               \
  X(chafa_term_db_get_default)                     \
  X(chafa_term_db_detect)                          \
  X(chafa_term_info_unref)                         \
  X(g_string_free)

// The chafa (and glib) functions in use, resolved at run time.
struct ChafaApi {
#define KORVANDA_CHAFA_MEMBER(name) decltype(&::name) name = nullptr;
  KORVANDA_CHAFA_FUNCTIONS(KORVANDA_CHAFA_MEMBER)
#undef KORVANDA_CHAFA_MEMBER
};

namespace {

// A cell size to assume where the terminal does not tell its pixels.
constexpr int kDefaultCellWidthPx = 8;
constexpr int kDefaultCellHeightPx = 16;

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

bool IsBlank(std::uint8_t ch) { return ch == ' ' || ch == 0 || ch == 255; }

Rgb Unpack(gint packed) {
  return Rgb{static_cast<std::uint8_t>((packed >> 16) & 255), static_cast<std::uint8_t>((packed >> 8) & 255),
             static_cast<std::uint8_t>(packed & 255)};
}

ChafaCanvasMode CanvasModeFor(ColourDepth depth) {
  switch (depth) {
    case ColourDepth::TrueColour: return CHAFA_CANVAS_MODE_TRUECOLOR;
    case ColourDepth::Xterm256: return CHAFA_CANVAS_MODE_INDEXED_240;
    case ColourDepth::Ansi16: return CHAFA_CANVAS_MODE_INDEXED_16;
    case ColourDepth::Mono: return CHAFA_CANVAS_MODE_FGBG;
  }
  return CHAFA_CANVAS_MODE_TRUECOLOR;
}

// An owner of one of chafa's reference-counted objects: gives its reference
// back through the API's unref function when it goes.
template <typename T, void (*ChafaApi::*Unref)(T*)>
struct ChafaRef {
  const ChafaApi& api;
  T* p;
  ChafaRef(const ChafaApi& a, T* object) : api(a), p(object) {}
  ~ChafaRef() { (api.*Unref)(p); }
  ChafaRef(const ChafaRef&) = delete;
  ChafaRef& operator=(const ChafaRef&) = delete;
};
using ConfigRef = ChafaRef<ChafaCanvasConfig, &ChafaApi::chafa_canvas_config_unref>;
using CanvasRef = ChafaRef<ChafaCanvas, &ChafaApi::chafa_canvas_unref>;
using SymbolMapRef = ChafaRef<ChafaSymbolMap, &ChafaApi::chafa_symbol_map_unref>;

// A banner's colours: the commonest colour of its box is the ground, the
// commonest other one the letters.
std::pair<Rgb, Rgb> BannerColours(const Display& d, const BannerText& b) {
  const int w = static_cast<int>(b.text.size()) * 8 * std::max(b.xscale, 1);
  const int h = 8 * std::max(b.yscale, 1);
  std::array<int, 256> count{};
  for (int y = b.y; y < b.y + h; ++y) {
    for (int x = b.x; x < b.x + w; ++x) ++count[d.pixel(x, y)];
  }
  const int ground = static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
  count[static_cast<std::size_t>(ground)] = 0;
  const auto other = std::max_element(count.begin(), count.end());
  const Rgb bg = d.DacColour(ground);
  Rgb fg = *other > 0 ? d.DacColour(static_cast<int>(other - count.begin())) : Rgb{255, 255, 255};
  if (fg == bg) fg = bg.r + bg.g + bg.b > 3 * 128 ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
  return {fg, bg};
}

}  // namespace

SymbolGrid SymbolGridFor(const Display& display, const TermGeometry& term) {
  SymbolGrid g;
  if (display.rows() > 25 && term.rows >= display.rows()) g.rows = display.rows();
  return g;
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

bool TerminalGraphics::DrawsPixels() { return protocol_ != GraphicsProtocol::Symbols && Chafa() != nullptr; }

std::vector<std::uint8_t> TerminalGraphics::Rgba8(const Display& display, int sx, int sy, int width, int height) const {
  const ModeGeometry& g = display.geometry();
  std::array<Rgb, 256> palette{};
  for (int i = 0; i < 256; ++i) palette[static_cast<std::size_t>(i)] = display.DacColour(i);
  // Opaque black where the screen does not reach; four bytes a pixel keep
  // every row aligned, whatever the width.
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 255;
  const std::vector<std::uint8_t>& px = display.pixels();
  for (int y = 0; y < g.height_px && y * sy < height; ++y) {
    for (int x = 0; x < g.width_px && x * sx < width; ++x) {
      const Rgb c = palette[px[static_cast<std::size_t>(y * g.width_px + x)]];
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

void TerminalGraphics::DrawSymbols(const ChafaApi& api, const Display& display, SymbolGrid grid, Frame& out) const {
  ConfigRef config(api, api.chafa_canvas_config_new());
  api.chafa_canvas_config_set_geometry(config.p, grid.cols, grid.rows);
  api.chafa_canvas_config_set_canvas_mode(config.p, CanvasModeFor(depth_));
  api.chafa_canvas_config_set_pixel_mode(config.p, CHAFA_PIXEL_MODE_SYMBOLS);
  api.chafa_canvas_config_set_dither_mode(config.p, CHAFA_DITHER_MODE_NONE);
  api.chafa_canvas_config_set_preprocessing_enabled(config.p, FALSE);
  api.chafa_canvas_config_set_color_extractor(config.p, CHAFA_COLOR_EXTRACTOR_AVERAGE);
  api.chafa_canvas_config_set_work_factor(config.p, 1.0f);
  // Block elements only: every terminal font has them, all one cell wide.
  SymbolMapRef symbols(api, api.chafa_symbol_map_new());
  api.chafa_symbol_map_add_by_tags(
      symbols.p,
      static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID));
  api.chafa_symbol_map_remove_by_tags(symbols.p, CHAFA_SYMBOL_TAG_BAD);
  api.chafa_canvas_config_set_symbol_map(config.p, symbols.p);
  CanvasRef canvas(api, api.chafa_canvas_new(config.p));
  const ModeGeometry& g = display.geometry();
  const std::vector<std::uint8_t> rgba = Rgba8(display, 1, 1, g.width_px, g.height_px);
  api.chafa_canvas_draw_all_pixels(canvas.p, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), g.width_px, g.height_px,
                                   g.width_px * 4);
  for (int r = 0; r < grid.rows; ++r) {
    for (int c = 0; c < grid.cols; ++c) {
      TermCell& t = out.at(r + 1, c + 1);
      gint fg = 0, bg = 0;
      api.chafa_canvas_get_colors_at(canvas.p, c, r, &fg, &bg);
      t.ch = api.chafa_canvas_get_char_at(canvas.p, c, r);
      t.bg = bg < 0 ? Rgb{} : Unpack(bg);
      t.fg = fg < 0 ? t.bg : Unpack(fg);
      if (t.ch == 0) t.ch = U' ';
    }
  }
}

Frame TerminalGraphics::SymbolFrame(const Display& display, SymbolGrid grid) {
  const ModeGeometry& g = display.geometry();
  Frame f(grid.rows, grid.cols);
  f.cursor.visible = false;

  if (const ChafaApi* chafa = Chafa()) {
    DrawSymbols(*chafa, display, grid, f);
  } else {
    // No pictures: the screen's ground, with the texts on it.
    const Rgb ground = display.DacColour(0);
    for (int r = 1; r <= grid.rows; ++r) {
      for (int c = 1; c <= grid.cols; ++c) {
        TermCell& t = f.at(r, c);
        t.ch = U' ';
        t.fg = ground;
        t.bg = ground;
      }
    }
  }

  // The text grid on top: each run of characters (single blanks inside it
  // kept) starts at the symbol cell under its first character, and runs on
  // from there, so a 40-column grid reads as words too.
  const double col_scale = static_cast<double>(grid.cols) / g.width_px;
  const double row_scale = static_cast<double>(grid.rows) / g.height_px;
  for (int r = 1; r <= display.rows(); ++r) {
    const int y_center = (r - 1) * g.cell_height_px + g.cell_height_px / 2;
    const int sr = std::clamp(static_cast<int>(y_center * row_scale) + 1, 1, grid.rows);
    int c = 1;
    while (c <= display.cols()) {
      if (IsBlank(display.cell(r, c).ch)) {
        ++c;
        continue;
      }
      int sc = static_cast<int>((c - 1) * g.cell_width_px * col_scale) + 1;
      while (c <= display.cols()) {
        const Cell cell = display.cell(r, c);
        if (IsBlank(cell.ch) && (c == display.cols() || IsBlank(display.cell(r, c + 1).ch))) break;
        if (sc <= grid.cols) {
          TermCell& t = f.at(sr, sc);
          t.ch = Cp437ToUnicode(cell.ch);
          t.fg = display.DacColour(cell.attr & 15);
          t.bg = display.DacColour((cell.attr >> 4) & 15);
          t.blink = false;
        }
        ++sc;
        ++c;
      }
    }
  }

  // Banner texts, each at the symbol cell nearest its top-left corner.
  const double cell_w = static_cast<double>(g.width_px) / grid.cols;
  const double cell_h = static_cast<double>(g.height_px) / grid.rows;
  for (const BannerText& b : display.banners()) {
    const auto [fg, bg] = BannerColours(display, b);
    const int sr = std::clamp(static_cast<int>(b.y / cell_h + 0.5) + 1, 1, grid.rows);
    int sc = static_cast<int>(b.x / cell_w + 0.5) + 1;
    for (const char ch : b.text) {
      if (sc >= 1 && sc <= grid.cols) {
        TermCell& t = f.at(sr, sc);
        t.ch = Cp437ToUnicode(static_cast<unsigned char>(ch));
        t.fg = fg;
        t.bg = bg;
        t.blink = false;
      }
      ++sc;
    }
  }
  return f;
}

std::string TerminalGraphics::PixelImage(const Display& display, const TermGeometry& term) {
  std::vector<Rgb> palette(256);
  for (int i = 0; i < 256; ++i) palette[static_cast<std::size_t>(i)] = display.DacColour(i);
  const bool same = sent_ && sent_mode_ == display.mode() && sent_pixels_ == display.pixels() &&
                    sent_palette_ == palette && sent_term_.rows == term.rows && sent_term_.cols == term.cols &&
                    sent_term_.width_px == term.width_px && sent_term_.height_px == term.height_px;
  if (same) return {};
  const ChafaApi* chafa = Chafa();
  if (chafa == nullptr) return {};
  const ChafaApi& api = *chafa;

  const ModeGeometry& g = display.geometry();
  const bool known = term.width_px > 0 && term.height_px > 0 && term.cols > 0 && term.rows > 0;
  const int cell_w = known ? std::max(term.width_px / term.cols, 1) : kDefaultCellWidthPx;
  const int cell_h = known ? std::max(term.height_px / term.rows, 1) : kDefaultCellHeightPx;
  // The picture's room: the screen's columns and rows, less the last row,
  // so that drawing never scrolls the terminal.
  const int room_rows = std::max(std::min(term.rows - 1, SymbolGridFor(display, term).rows), 1);
  const int room_cols = std::min(term.cols, 80);
  const PixelScale base = BaseScale(display);
  int k = FitFactor(display, room_cols * cell_w, room_rows * cell_h);
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  if (k >= 1 || !known) {
    k = std::max(k, 1);
    width = g.width_px * base.x * k;
    height = g.height_px * base.y * k;
  } else {
    // Too small for whole factors: the best fit with the same shape.
    const double f = std::min(static_cast<double>(room_cols * cell_w) / (g.width_px * base.x),
                              static_cast<double>(room_rows * cell_h) / (g.height_px * base.y));
    width = std::max(static_cast<int>(g.width_px * base.x * f), 1);
    height = std::max(static_cast<int>(g.height_px * base.y * f), 1);
  }
  int cols = (width + cell_w - 1) / cell_w;
  int rows = (height + cell_h - 1) / cell_h;
  // Sixels come in bands of six lines: the picture must not lose its last ones.
  if (protocol_ == GraphicsProtocol::Sixel) {
    while ((rows * cell_h) / 6 * 6 < height) ++rows;
  }
  const int pad_w = cols * cell_w;
  const int pad_h = protocol_ == GraphicsProtocol::Sixel ? (rows * cell_h) / 6 * 6 : rows * cell_h;
  if (k >= 1) {
    rgb = Rgba8(display, base.x * k, base.y * k, pad_w, pad_h);
  } else {
    // chafa scales the unscaled picture into the room.
    rgb = Rgba8(display, 1, 1, g.width_px, g.height_px);
  }

  ConfigRef config(api, api.chafa_canvas_config_new());
  api.chafa_canvas_config_set_geometry(config.p, cols, rows);
  api.chafa_canvas_config_set_cell_geometry(config.p, cell_w, cell_h);
  api.chafa_canvas_config_set_canvas_mode(config.p, CHAFA_CANVAS_MODE_TRUECOLOR);
  api.chafa_canvas_config_set_pixel_mode(
      config.p, protocol_ == GraphicsProtocol::Kitty ? CHAFA_PIXEL_MODE_KITTY : CHAFA_PIXEL_MODE_SIXELS);
  api.chafa_canvas_config_set_dither_mode(config.p, CHAFA_DITHER_MODE_NONE);
  api.chafa_canvas_config_set_preprocessing_enabled(config.p, FALSE);
  CanvasRef canvas(api, api.chafa_canvas_new(config.p));
  if (k >= 1) {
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
  std::string out(printed->str, printed->len);
  api.g_string_free(printed, TRUE);
  api.chafa_term_info_unref(info);

  sent_ = true;
  sent_mode_ = display.mode();
  sent_pixels_ = display.pixels();
  sent_palette_ = std::move(palette);
  sent_term_ = term;
  return out;
}

void TerminalGraphics::Forget() { sent_ = false; }

std::string TerminalGraphics::ClearSequence() const {
  return protocol_ == GraphicsProtocol::Kitty ? "\x1b_Ga=d,d=A\x1b\\" : "";
}

}  // namespace korvanda::platform
