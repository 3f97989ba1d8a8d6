/*
 * Names a picture of the screen by the given time, avoiding names already in the folder, and
 * writes it as a PNG.
 */
#include "host/window/screen_shot.h"

#include <cstdio>
#include <system_error>

#include "host/png.h"

namespace korvanda::host {

std::filesystem::path ScreenShotPath(const std::filesystem::path& dir, const std::tm& local) {
  char stamp[64];
  // tm counts years from 1900 and months from 0, so 124 and 0 give 2024-01.
  std::snprintf(stamp, sizeof stamp, "korvanda-%04d-%02d-%02d-%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  std::error_code ec;
  std::filesystem::path path = dir / (std::string(stamp) + ".png");
  // The first clash gets -2. An error from exists reads as not taken, so the loop ends.
  for (int n = 2; std::filesystem::exists(path, ec); ++n) {
    path = dir / (std::string(stamp) + "-" + std::to_string(n) + ".png");
  }
  return path;
}

std::filesystem::path SaveScreenShot(const machine::Display& display, const std::filesystem::path& dir,
                                     const std::tm& local, std::string* error) {
  const std::filesystem::path path = ScreenShotPath(dir, local);
  if (!WriteScreenPng(path, display, error)) return {};
  return path;
}

}  // namespace korvanda::host
