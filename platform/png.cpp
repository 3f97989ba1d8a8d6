/*
 * Writes and reads RGB pictures as PNG files with libpng's simplified interface. Writing goes to a
 * neighbouring .tmp file that is renamed over the target, so a failed write leaves the old picture
 * in place; libpng failures come back as false or an empty result.
 */
#include "platform/png.h"

#include <png.h>


namespace korvanda::platform {

static_assert(sizeof(Rgb) == 3, "Rgb pixels are written as packed bytes");

bool WritePng(const std::filesystem::path& path, const RgbImage& image, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
  };
  // libpng reads width times height pixels from the buffer, so a mismatched size is refused here.
  if (image.width_px <= 0 || image.height_px <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width_px) * static_cast<std::size_t>(image.height_px)) {
    return fail("the picture has no pixels");
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width_px);
  png.height = static_cast<png_uint_32>(image.height_px);
  png.format = PNG_FORMAT_RGB;
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  if (png_image_write_to_file(&png, tmp.c_str(), 0, image.pixels.data(), 0, nullptr) == 0) {
    const std::string why = png.message;
    png_image_free(&png);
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

bool WriteScreenPng(const std::filesystem::path& path, const Display& display, std::string* error) {
  const ModeGeometry& g = display.geometry();
  return WritePng(path, RgbImage{g.width_px, g.height_px, display.Render()}, error);
}

std::optional<RgbImage> ReadPng(const std::filesystem::path& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) return std::nullopt;
  // Set after the header is read, since that call stores the file's own format; libpng then
  // converts to three bytes a pixel.
  png.format = PNG_FORMAT_RGB;
  RgbImage image{static_cast<int>(png.width), static_cast<int>(png.height), {}};
  // Sized first: png_image_finish_read fills the buffer and does not grow it.
  image.pixels.resize(static_cast<std::size_t>(png.width) * png.height);
  if (png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) == 0) {
    png_image_free(&png);
    return std::nullopt;
  }
  return image;
}

}  // namespace korvanda::platform
