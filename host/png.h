// PNG pictures of the screen (the replay driver's --png, and tests that
// read them back), through libpng.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "machine/display.h"

namespace korvanda::host {

struct RgbImage {
  int width_px = 0;
  int height_px = 0;
  std::vector<machine::Rgb> pixels;  // row by row
};

// Writes an 8-bit RGB PNG, replacing `path` only once it is complete. On
// failure returns false and says why in *error.
bool WritePng(const std::filesystem::path& path, const RgbImage& image, std::string* error);

// The screen as a person sees it (ScreenPicture) as a PNG.
bool WriteScreenPng(const std::filesystem::path& path, const machine::Display& display, std::string* error);

// Reads any PNG as 8-bit RGB; nothing when it cannot be read.
std::optional<RgbImage> ReadPng(const std::filesystem::path& path);

}  // namespace korvanda::host
