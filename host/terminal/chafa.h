// libchafa's functions as the terminal presenter uses them, resolved at
// run time (libchafa, and glib with it, is loaded at the first graphics
// screen, never linked), and owners for its reference-counted objects.
#pragma once

#include <chafa.h>

#include <memory>
#include <string>

namespace korvanda::host {

#define KORVANDA_CHAFA_FUNCTIONS(X)                \
  X(chafa_canvas_config_new)                       \
  X(chafa_canvas_config_unref)                     \
  X(chafa_canvas_config_set_geometry)              \
  X(chafa_canvas_config_set_cell_geometry)         \
  X(chafa_canvas_config_set_canvas_mode)           \
  X(chafa_canvas_config_set_pixel_mode)            \
  X(chafa_canvas_config_set_dither_mode)           \
  X(chafa_canvas_config_set_preprocessing_enabled) \
  X(chafa_canvas_new)                              \
  X(chafa_canvas_unref)                            \
  X(chafa_canvas_draw_all_pixels)                  \
  X(chafa_canvas_print)                            \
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

// The functions of library (or of what it depends on); null, with why, where
// any is missing.
std::unique_ptr<ChafaApi> LoadChafa(const char* library, std::string& why);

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

}  // namespace korvanda::host
