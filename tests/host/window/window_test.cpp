/*
 * Tests how a picture is fitted into a window, how SDL key codes and typed text become PC keys,
 * and how sounds are made and sent out. Scaling, key translation and the square wave are checked
 * as plain functions with given numbers. The speaker tests steer SDL through environment
 * variables, which belong to the whole process and have to be set before a device is opened. A
 * headless presenter counts the bells, which tells whether a sound went to the device or fell back
 * to the bell.
 */
#include "host/window/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "machine/display.h"
#include "machine/headless.h"
#include "host/speaker.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"

namespace korvanda::host {
namespace {

TEST(WindowRender, WholeFactorsToFit) {
  machine::Display d;
  struct Case {
    machine::VideoMode mode;
    int w, h, sx, sy;
  };
  // Factors are whole numbers and the tighter direction decides. Text in 1279x900 would fit
  // 1279/640 = 1 time across and 900/400 = 2 times down, so both become 1. A window smaller than
  // the picture still gets 1, never 0. The 640x200 mode gets 2 across and 4 down in 1280x800,
  // which keeps its pixels twice as tall as they are wide.
  const Case cases[] = {
      {machine::VideoMode::Text80x25, 640, 400, 1, 1},
      {machine::VideoMode::Text80x25, 1280, 800, 2, 2},
      {machine::VideoMode::Text80x25, 1279, 900, 1, 1},
      {machine::VideoMode::Text80x25, 300, 200, 1, 1},
      {machine::VideoMode::Graphics640x200x16, 1280, 800, 2, 4},
      {machine::VideoMode::Graphics320x200x256, 1280, 800, 4, 4},
      {machine::VideoMode::Graphics640x480x16, 1280, 800, 1, 1},
      {machine::VideoMode::Graphics640x480x16, 1280, 960, 2, 2},
  };
  for (const Case& c : cases) {
    d.SetMode(c.mode);
    const machine::PixelScale s = ScaleToFit(d, c.w, c.h);
    EXPECT_EQ(s.x, c.sx) << machine::ModeName(c.mode) << " in " << c.w << "x" << c.h;
    EXPECT_EQ(s.y, c.sy) << machine::ModeName(c.mode) << " in " << c.w << "x" << c.h;
  }
}

TEST(WindowKeys, SdlKeysToPcKeys) {
  struct Case {
    SDL_Keycode sym;
    Uint16 mods;
    std::optional<machine::Key> want;
  };
  // Printable keys give no key here, since their characters come from KeysFromText; answering in
  // both places would type them twice. That is why keypad 8 is Up without Num Lock and nothing
  // with it. Ctrl+C is the exception among the letters: c is the third letter, so it becomes
  // character 3.
  const Case cases[] = {
      {SDLK_RETURN, 0, machine::keys::Enter},
      {SDLK_KP_ENTER, 0, machine::keys::Enter},
      {SDLK_ESCAPE, 0, machine::keys::Esc},
      {SDLK_BACKSPACE, 0, machine::keys::Backspace},
      {SDLK_TAB, 0, machine::keys::Tab},
      {SDLK_TAB, KMOD_LSHIFT, machine::keys::ShiftTab},
      {SDLK_F1, 0, machine::keys::F1},
      {SDLK_F10, 0, machine::keys::F10},
      {SDLK_F12, 0, machine::keys::F12},
      {SDLK_UP, 0, machine::keys::Up},
      {SDLK_DOWN, KMOD_LCTRL, machine::keys::Down},
      {SDLK_PAGEUP, 0, machine::keys::PgUp},
      {SDLK_PAGEDOWN, 0, machine::keys::PgDn},
      {SDLK_HOME, 0, machine::keys::Home},
      {SDLK_END, 0, machine::keys::End},
      {SDLK_DELETE, 0, machine::keys::Delete},
      {SDLK_KP_8, 0, machine::keys::Up},
      {SDLK_KP_8, KMOD_NUM, std::nullopt},
      {SDLK_c, KMOD_LCTRL, machine::Key{3, 0}},
      {SDLK_5, 0, std::nullopt},
      {SDLK_a, 0, std::nullopt},
      {SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeyFromSdl(c.sym, c.mods), c.want) << "key code " << c.sym << " mods " << c.mods;
}

TEST(WindowKeys, TextToCodePage437) {
  EXPECT_EQ(KeysFromText("5"), (std::vector<machine::Key>{machine::keys::Char('5')}));
  EXPECT_EQ(KeysFromText("a b"),
            (std::vector<machine::Key>{machine::keys::Char('a'), machine::keys::Space, machine::keys::Char('b')}));
  // The two bytes are the UTF-8 form of U+00E9, which code page 437 holds at 0x82.
  EXPECT_EQ(KeysFromText("\xc3\xa9"), (std::vector<machine::Key>{machine::Key{0x82, 0}}));
  EXPECT_TRUE(KeysFromText("\xe2\x82\xac").empty());  // the euro sign has no PC character
  // 0xFF occurs nowhere in UTF-8, and 0xC3 starts a two-byte character that the end of the text
  // cuts off. Neither may leave a key behind.
  EXPECT_TRUE(KeysFromText("\xff\xc3").empty());
  // Overlong forms are no characters, however they are typed.
  EXPECT_TRUE(KeysFromText("\xc1\x81\xe0\x80\xb1").empty());
}

TEST(Speaker, SquareWaveOfTheAskedPitchAndLength) {
  // The arguments are pitch, sounding time, silent time and sample rate. 250 ms at 48000 samples a
  // second are 12000 samples, and the 50 ms of silence add 2400.
  const std::vector<std::int16_t> w = SquareWave(800, 250, 50, 48000);
  ASSERT_EQ(w.size(), 12000u + 2400u);
  // 800 Hz for a quarter second: 200 periods, 400 sign changes.
  int changes = 0;
  // A period is 48000 / 800 = 60 samples, so the sign holds for 30 samples and the tone has 12000
  // / 30 = 400 half waves. Only the borders between them are counted, hence 399.
  for (std::size_t i = 1; i < 12000; ++i) changes += (w[i] > 0) != (w[i - 1] > 0);
  EXPECT_EQ(changes, 399);
  EXPECT_NE(w[0], 0);
  for (std::size_t i = 12000; i < w.size(); ++i) ASSERT_EQ(w[i], 0);
  // Beyond hearing, or no pitch at all: silence of the same length.
  const std::vector<std::int16_t> silent = SquareWave(0, 100, 0, 48000);
  EXPECT_EQ(silent.size(), 4800u);
  for (std::int16_t s : silent) ASSERT_EQ(s, 0);
  // Negative times count as no time at all: the result is empty even though the pitch is a good
  // one.
  EXPECT_TRUE(SquareWave(440, -5, -5, 48000).empty());
}

// The whole path to an audio device, with SDL's file-writing driver
// standing in for a sound card.
TEST(Speaker, TonesReachTheAudioDevice) {
  // A folder of its own: test runs side by side must not share the file.
  const korvanda::testing::TempDir dir;
  const std::string file = (dir.path() / "speaker.raw").string();
  // SDL reads these variables when its audio starts, so they must be set before Open.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  {
    // The inner scope destroys the speaker before the file is read back below, so the reading does
    // not compete with a device that is still open.
    SdlSpeaker speaker;
    std::string why;
    if (!speaker.Open(why)) GTEST_SKIP() << "SDL has no disk audio here: " << why;
    speaker.Tone(800, 60, 0);
  }
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  const std::string bytes = korvanda::testing::ReadFile(file);
  std::remove(file.c_str());
  // Half a sample at the end is dropped by the division, and at most 48000 samples are looked at,
  // however much the driver wrote.
  std::vector<std::int16_t> got(std::min<std::size_t>(bytes.size() / sizeof(std::int16_t), 48000));
  // Copying avoids reading 16-bit samples through a char pointer, which alignment and aliasing
  // rules do not allow.
  std::memcpy(got.data(), bytes.data(), got.size() * sizeof(std::int16_t));
  const std::size_t n = got.size();
  // At least the tone's 60 ms went out, and it is not silence.
  EXPECT_GE(n, 2880u);
  int loud = 0;
  for (std::size_t i = 0; i < n; ++i) loud += got[i] != 0;
  // The limit is below the 2880 samples of the tone, so some silence before it within the part
  // looked at does not fail the test.
  EXPECT_GT(loud, 2000);
}

// The run's speaker opens the device at its first sound, not before, and
// sounds there without ringing the bell.
TEST(Speaker, OpensTheDeviceAtTheFirstSound) {
  const korvanda::testing::TempDir dir;
  const std::string file = (dir.path() / "speaker.raw").string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  machine::HeadlessPresenter presenter;
  {
    Speaker speaker(presenter);
    // Building the speaker must not touch the device; the first Tone does.
    EXPECT_FALSE(speaker.tried());
    speaker.Tone(440, 20, 0);
    EXPECT_TRUE(speaker.tried());
    if (!speaker.audio()) GTEST_SKIP() << "SDL has no disk audio here: " << speaker.why_not();
    speaker.Beep();
  }
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  std::remove(file.c_str());
  // Both the tone and the beep had a device, so neither may have rung the bell as well.
  EXPECT_EQ(presenter.bells(), 0);
}

// Where SDL2 is missing or no audio device opens, every sound is the bell.
TEST(Speaker, WithoutAnAudioDeviceEverySoundRingsTheBell) {
  struct Case {
    const char* library;
    const char* driver;
  };
  // The first case fails at loading the library, the second at a driver name that SDL does not
  // know. Both must end in the same fallback.
  const Case cases[] = {{"libSDL2-absent.so.0", nullptr}, {nullptr, "no-such-driver"}};
  for (const Case& c : cases) {
    if (c.driver != nullptr) setenv("SDL_AUDIODRIVER", c.driver, 1);
    machine::HeadlessPresenter presenter;
    Speaker speaker(presenter, c.library);
    speaker.Beep();
    // Of the three sounds only this one takes time: 100 ms of tone and 50 ms of silence make the
    // 150 ms expected below, and the beeps add nothing.
    speaker.Tone(440, 100, 50);
    speaker.Beep();
    EXPECT_FALSE(speaker.audio());
    EXPECT_FALSE(speaker.why_not().empty());
    EXPECT_EQ(presenter.bells(), 3) << speaker.why_not();
    EXPECT_EQ(presenter.elapsed_ms(), 150) << "a tone's bell takes the tone's time";
    unsetenv("SDL_AUDIODRIVER");
  }
}

TEST(WindowOpen, WithoutSdlSaysSo) {
  // A failed Open leaves an object that can still be used: Present and Bell are called on it
  // afterwards and must simply return.
  WindowPresenter window("libSDL2-absent.so.0");
  std::string why;
  EXPECT_FALSE(window.Open(why));
  EXPECT_NE(why.find("SDL2"), std::string::npos) << why;
  window.Present();  // nothing to draw on, nothing breaks
  window.Bell();
}

}  // namespace
}  // namespace korvanda::host
