// A picture of the screen that the user asks the window for: a PNG at the
// mode's own size, named by the local date and time, in the data folder.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>

#include "machine/display.h"

namespace korvanda::host {

// dir/korvanda-YYYY-MM-DD-HHMMSS.png, or with -2, -3, ... before ".png"
// where that name is taken.
std::filesystem::path ScreenShotPath(const std::filesystem::path& dir, const std::tm& local);

// Writes the screen there; the path written, or empty with why in *error.
std::filesystem::path SaveScreenShot(const machine::Display& display, const std::filesystem::path& dir,
                                     const std::tm& local, std::string* error);

}  // namespace korvanda::host
