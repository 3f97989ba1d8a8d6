/*
 * Writes the emulated screen to a PNG and reads it back, expecting the size and pixels of the
 * rendered screen in each listed video mode. Failed writes must give a reason, and unreadable
 * files must yield no image.
 */
#include "host/png.h"

#include <gtest/gtest.h>

#include "machine/render.h"
#include "tests/support/harness.h"

namespace korvanda {
namespace {

using machine::VideoMode;
using testing::Harness;

TEST(Png, ScreenOfEachModeReadsBackPixelForPixel) {
  const struct {
    VideoMode mode;
    int w, h;
  } cases[] = {
      {VideoMode::Text80x25, 640, 400},
      {VideoMode::Graphics640x200x16, 640, 200},
      {VideoMode::Graphics640x480x16, 640, 480},
      {VideoMode::Graphics320x200x256, 320, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(machine::ModeName(c.mode));
    Harness h;
    h.pc.display.SetMode(c.mode);
    h.pc.console.Reset();
    h.pc.console.SetColors(14, 1);
    h.pc.console.Print("Korvanda \xC9\xCD\xBB 5 of 39");
    // Draws a slanting line from row 20 to row 119, which fits even the 200-row modes, with colour
    // values from 0 to 199.
    for (int i = 0; i < 200; ++i) h.pc.display.set_pixel(i, i / 2 + 20, static_cast<std::uint8_t>(i));
    // Changes a palette entry after drawing, so the file has to use the palette as it stands when
    // written.
    h.pc.display.SetDac(3, 63, 0, 32);
    const auto path = h.dir.path() / "screen.png";
    std::string error;
    ASSERT_TRUE(host::WriteScreenPng(path, h.pc.display, &error)) << error;
    const auto image = host::ReadPng(path);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width_px, c.w);
    EXPECT_EQ(image->height_px, c.h);
    EXPECT_TRUE(image->pixels == machine::ScreenPicture(h.pc.display));
  }
}

TEST(Png, UnwritablePlaceIsReportedAndNothingIsLeftBehind) {
  Harness h;
  std::string error;
  EXPECT_FALSE(host::WriteScreenPng(h.dir.path() / "missing" / "x.png", h.pc.display, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(host::ReadPng(h.dir.path() / "missing" / "x.png").has_value());
  h.dir.Write("bad.png", "not a picture");
  EXPECT_FALSE(host::ReadPng(h.dir.path() / "bad.png").has_value());
}

}  // namespace
}  // namespace korvanda
