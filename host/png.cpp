// PNG files through libpng's simplified API. libpng (and zlib behind it) is
// opened the first time a picture is written or read, never linked: most
// runs write none and would pay for loading it at every start.
#include "host/png.h"

#include <png.h>

#include "host/dynamic_library.h"
#include "machine/render.h"

namespace korvanda::host {

static_assert(sizeof(machine::Rgb) == 3, "Rgb pixels are written as packed bytes");

namespace {

// The few libpng functions used, resolved at run time.
struct PngApi {
  decltype(&png_image_write_to_file) write_to_file = nullptr;
  decltype(&png_image_begin_read_from_file) begin_read = nullptr;
  decltype(&png_image_finish_read) finish_read = nullptr;
  decltype(&png_image_free) free = nullptr;
  std::string why;  // set when the library cannot be used
};

// Loaded once; nothing when libpng cannot be used.
const PngApi& Api() {
  static const PngApi api = [] {
    PngApi a;
    DynamicLibrary lib("libpng16.so.16");
    lib.Resolve(a.write_to_file, "png_image_write_to_file");
    lib.Resolve(a.begin_read, "png_image_begin_read_from_file");
    lib.Resolve(a.finish_read, "png_image_finish_read");
    lib.Resolve(a.free, "png_image_free");
    if (!lib.ok()) {
      a = PngApi{};
      a.why = lib.why();
    }
    return a;
  }();
  return api;
}

}  // namespace

bool WritePng(const std::filesystem::path& path, const RgbImage& image, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
  };
  if (image.width_px <= 0 || image.height_px <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width_px) * static_cast<std::size_t>(image.height_px)) {
    return fail("the picture has no pixels");
  }
  const PngApi& api = Api();
  if (api.write_to_file == nullptr) return fail(path.string() + ": " + api.why);
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width_px);
  png.height = static_cast<png_uint_32>(image.height_px);
  png.format = PNG_FORMAT_RGB;
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  if (api.write_to_file(&png, tmp.c_str(), 0, image.pixels.data(), 0, nullptr) == 0) {
    const std::string why = png.message;
    api.free(&png);
    std::error_code ignored;
    std::filesystem::remove(tmp, ignored);
    return fail(path.string() + ": " + why);
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    return fail(path.string() + ": cannot be replaced");
  }
  return true;
}

bool WriteScreenPng(const std::filesystem::path& path, const machine::Display& display, std::string* error) {
  const machine::ModeGeometry& g = display.geometry();
  return WritePng(path, RgbImage{g.width_px, g.height_px, machine::ScreenPicture(display)}, error);
}

std::optional<RgbImage> ReadPng(const std::filesystem::path& path) {
  const PngApi& api = Api();
  if (api.begin_read == nullptr) return std::nullopt;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (api.begin_read(&png, path.c_str()) == 0) return std::nullopt;
  png.format = PNG_FORMAT_RGB;
  RgbImage image{static_cast<int>(png.width), static_cast<int>(png.height), {}};
  image.pixels.resize(static_cast<std::size_t>(png.width) * png.height);
  if (api.finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) == 0) {
    api.free(&png);
    return std::nullopt;
  }
  return image;
}

}  // namespace korvanda::host
