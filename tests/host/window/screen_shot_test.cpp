// The window's F12 pictures: names by date and time, never over another,
// at the mode's own size.
#include "host/window/screen_shot.h"

#include <gtest/gtest.h>

#include "host/png.h"
#include "tests/support/harness.h"

namespace korvanda::host {
namespace {

// std::tm counts years from 1900 and months from 0, so At(2026, 3, 7, 9, 5, 1) stores tm_year 126
// and tm_mon 2. Fields not set here, such as the weekday, stay zero.
std::tm At(int year, int month, int day, int h, int m, int s) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = h;
  t.tm_min = m;
  t.tm_sec = s;
  return t;
}

TEST(ScreenShot, NamedByTheTimeAndNeverOverAnother) {
  testing::TempDir dir;
  const std::tm t = At(2026, 3, 7, 9, 5, 1);
  EXPECT_EQ(ScreenShotPath(dir.path(), t), dir.path() / "korvanda-2026-03-07-090501.png");
  // The contents do not matter, only that the name is now taken. The numbering then starts at -2,
  // and goes on to -3 once that is taken too.
  dir.Write("korvanda-2026-03-07-090501.png", "taken");
  EXPECT_EQ(ScreenShotPath(dir.path(), t), dir.path() / "korvanda-2026-03-07-090501-2.png");
  dir.Write("korvanda-2026-03-07-090501-2.png", "taken");
  EXPECT_EQ(ScreenShotPath(dir.path(), t), dir.path() / "korvanda-2026-03-07-090501-3.png");
}

TEST(ScreenShot, EachModeAtItsOwnSize) {
  struct Case {
    machine::VideoMode mode;
    int width_px, height_px;
  };
  const Case cases[] = {{machine::VideoMode::Text80x25, 640, 400},
                        {machine::VideoMode::Graphics640x200x16, 640, 200},
                        {machine::VideoMode::Graphics640x480x16, 640, 480},
                        {machine::VideoMode::Graphics320x200x256, 320, 200}};
  for (const Case& c : cases) {
    // Each case needs a fresh folder because all of them use the same time. In a shared one the
    // second picture would be named with -2 and the check of the name would fail.
    testing::TempDir dir;
    machine::Display display;
    display.SetMode(c.mode);
    std::string error;
    const std::filesystem::path saved = SaveScreenShot(display, dir.path(), At(2026, 12, 24, 23, 59, 59), &error);
    ASSERT_EQ(saved, dir.path() / "korvanda-2026-12-24-235959.png") << error;
    const auto image = ReadPng(saved);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width_px, c.width_px);
    EXPECT_EQ(image->height_px, c.height_px);
  }
}

TEST(ScreenShot, AFolderThatCannotTakeItSaysWhy) {
  testing::TempDir dir;
  // "plain" is a file, so it cannot serve as the folder below. Failure shows in two ways: an empty
  // path and a filled error text.
  dir.Write("plain", "");
  machine::Display display;
  std::string error;
  EXPECT_TRUE(SaveScreenShot(display, dir.path() / "plain", At(2026, 1, 1, 0, 0, 0), &error).empty());
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace korvanda::host
