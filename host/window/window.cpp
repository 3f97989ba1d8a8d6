/*
 * Shows the emulated display in an SDL window and turns SDL's events into PC keys. Open must
 * succeed before anything is drawn or any event taken. From then on ReadKey and Delay run on Pump,
 * which moves events into the key queue and ends by calling Present, so the picture and its
 * blinking stay current while the program waits. Present redraws only when the display's serial,
 * the blink phase or the dirty flag says the window is out of date.
 */
#include "host/window/window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <ctime>

#include "machine/cp437.h"
#include "machine/failure.h"
#include "host/window/screen_shot.h"
#include "host/sdl.h"

namespace korvanda::host {
namespace {

// The PC blinks text and the cursor at about 1.9 Hz.
constexpr Uint32 kBlinkHalfPeriodMs = 267;
// How long a wait sleeps at most before it looks at the blink phase again.
constexpr int kBlinkPollMs = 50;

constexpr char kWindowTitle[] = "Korvanda \u2013 5 of 39 lottery drawing analyser";

}  // namespace

// A fit factor of 0 is raised to 1, so a window too small crops the picture instead of losing it.
// With a base of 1 x 2 and a factor of 3 the scale is 3 x 6.
machine::PixelScale ScaleToFit(const machine::Display& display, int window_w, int window_h) {
  const machine::PixelScale base = machine::BaseScale(display);
  const int k = std::max(machine::FitFactor(display, window_w, window_h), 1);
  return machine::PixelScale{base.x * k, base.y * k};
}

// A letter pressed alone gives nothing here and arrives through KeysFromText, so one press never
// queues two keys.
std::optional<machine::Key> KeyFromSdl(std::int32_t keycode, std::uint16_t mods) {
  const bool shift = (mods & KMOD_SHIFT) != 0;
  const bool ctrl = (mods & KMOD_CTRL) != 0;
  const bool numlock = (mods & KMOD_NUM) != 0;
  switch (keycode) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return machine::keys::Enter;
    case SDLK_ESCAPE: return machine::keys::Esc;
    case SDLK_BACKSPACE: return machine::keys::Backspace;
    case SDLK_TAB: return shift ? machine::keys::ShiftTab : machine::keys::Tab;
    case SDLK_UP: return machine::keys::Up;
    case SDLK_DOWN: return machine::keys::Down;
    case SDLK_LEFT: return machine::keys::Left;
    case SDLK_RIGHT: return machine::keys::Right;
    case SDLK_HOME: return machine::keys::Home;
    case SDLK_END: return machine::keys::End;
    case SDLK_PAGEUP: return machine::keys::PgUp;
    case SDLK_PAGEDOWN: return machine::keys::PgDn;
    case SDLK_INSERT: return machine::keys::Insert;
    case SDLK_DELETE: return machine::keys::Delete;
    case SDLK_F1: return machine::keys::F1;
    case SDLK_F2: return machine::keys::F2;
    case SDLK_F3: return machine::keys::F3;
    case SDLK_F4: return machine::keys::F4;
    case SDLK_F5: return machine::keys::F5;
    case SDLK_F6: return machine::keys::F6;
    case SDLK_F7: return machine::keys::F7;
    case SDLK_F8: return machine::keys::F8;
    case SDLK_F9: return machine::keys::F9;
    case SDLK_F10: return machine::keys::F10;
    case SDLK_F11: return machine::keys::F11;
    case SDLK_F12: return machine::keys::F12;
    default: break;
  }
  // The keypad without Num Lock is the cursor block; with it, its digits
  // come as text.
  if (!numlock) {
    switch (keycode) {
      case SDLK_KP_8: return machine::keys::Up;
      case SDLK_KP_2: return machine::keys::Down;
      case SDLK_KP_4: return machine::keys::Left;
      case SDLK_KP_6: return machine::keys::Right;
      case SDLK_KP_7: return machine::keys::Home;
      case SDLK_KP_1: return machine::keys::End;
      case SDLK_KP_9: return machine::keys::PgUp;
      case SDLK_KP_3: return machine::keys::PgDn;
      case SDLK_KP_0: return machine::keys::Insert;
      case SDLK_KP_PERIOD: return machine::keys::Delete;
      default: break;
    }
  }
  // Ctrl with a letter gives its control code, as on the PC; no text comes.
  if (ctrl && keycode >= SDLK_a && keycode <= SDLK_z) {
    // The letter codes are consecutive: Ctrl+C gives 99 - 97 + 1 = 3, and Ctrl+Z gives 26.
    return machine::Key{static_cast<std::uint8_t>(keycode - SDLK_a + 1), 0};
  }
  return std::nullopt;
}

// One event may carry several characters, and one character several bytes, so the decoder lives
// across the whole loop. Characters that code page 437 lacks are dropped.
std::vector<machine::Key> KeysFromText(const char* utf8) {
  std::vector<machine::Key> out;
  machine::Utf8Decoder decoder;
  for (const char* p = utf8; *p != '\0'; ++p) {
    const std::optional<char32_t> cp = decoder.Feed(static_cast<unsigned char>(*p));
    if (!cp || *cp < 0x20 || *cp == 0x7F) continue;  // controls come as key events
    const int ch = machine::UnicodeToCp437(*cp);
    if (ch > 0) out.push_back(machine::Key{static_cast<std::uint8_t>(ch), 0});
  }
  return out;
}

WindowPresenter::WindowPresenter(const char* sdl_library)
    : sdl_library_(sdl_library != nullptr ? sdl_library : kSdlLibrary) {}

// Goes from the texture back to the video subsystem, the reverse of creation, since each depends
// on the next. The null checks let it clean up after an Open that failed halfway.
WindowPresenter::~WindowPresenter() {
  if (sdl_ == nullptr) return;
  if (texture_ != nullptr) sdl_->DestroyTexture(texture_);
  if (renderer_ != nullptr) sdl_->DestroyRenderer(renderer_);
  if (window_ != nullptr) sdl_->DestroyWindow(window_);
  if (sdl_video_) sdl_->QuitSubSystem(SDL_INIT_VIDEO);
}

// On failure, whatever was already created stays in the members for the destructor to release.
bool WindowPresenter::Open(std::string& why) {
  if (sdl_ == nullptr) {
    std::string load_why;
    sdl_ = LoadSdl(load_why, sdl_library_.c_str());
    if (sdl_ == nullptr) {
      why = "SDL2 is not available (" + load_why + ")";
      return false;
    }
  }
  sdl_->SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // whole pixels, never smoothed
  // SIGINT and SIGTERM end the program by the signal, as in the terminal,
  // not as a quiet SDL_QUIT with status 0.
  sdl_->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Only a desktop's display will do: SDL would otherwise fall back to an
  // invisible one. A user's own SDL_VIDEODRIVER is honoured.
  if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
    // Set before the video subsystem starts, which is when SDL picks its driver. An empty
    // WAYLAND_DISPLAY counts as unset.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    sdl_->SetHint(SDL_HINT_VIDEODRIVER, wayland != nullptr && *wayland != '\0' ? "wayland,x11" : "x11");
  }
  if (sdl_->InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = sdl_->GetError();
    return false;
  }
  // Noted before the driver is checked, so that the destructor also shuts video down when that
  // driver is refused.
  sdl_video_ = true;
  const std::string driver = sdl_->GetCurrentVideoDriver() != nullptr ? sdl_->GetCurrentVideoDriver() : "";
  // The user's own SDL_VIDEODRIVER skips the hint above, so an invisible driver can still turn up
  // here.
  if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
    why = "no graphical display can be reached";
    return false;
  }
  // Twice the text screen where the desktop has room, else once.
  int w = 1280, h = 800;
  SDL_Rect bounds{};
  if (sdl_->GetDisplayUsableBounds(0, &bounds) == 0 && (bounds.w < w || bounds.h < h)) w = 640, h = 400;
  window_ =
      sdl_->CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) {
    why = sdl_->GetError();
    return false;
  }
  sdl_->SetWindowMinimumSize(window_, 320, 200);
  renderer_ = sdl_->CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
  // Without a renderer synchronised to the display, drawing in software still gives a working
  // window.
  if (renderer_ == nullptr) renderer_ = sdl_->CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) {
    why = sdl_->GetError();
    return false;
  }
  sdl_->StartTextInput();
  dirty_ = true;
  return true;
}

// The phase comes from the clock alone: on for ticks 0 to 266, off for 267 to 533, then on again.
// Text and cursor blink together.
machine::BlinkPhase WindowPresenter::Phase() const {
  const bool on = (sdl_->GetTicks() / kBlinkHalfPeriodMs) % 2 == 0;
  return machine::BlinkPhase{on, on};
}

void WindowPresenter::Present() {
  if (renderer_ == nullptr || display_ == nullptr) return;
  // Graphics modes get a constant phase, so blinking never makes them redraw.
  const machine::BlinkPhase phase = display_->graphics() ? machine::BlinkPhase{} : Phase();
  const bool phase_changed = phase.text_on != presented_phase_.text_on || phase.cursor_on != presented_phase_.cursor_on;
  if (!dirty_ && display_->serial() == presented_serial_ && !phase_changed) return;
  presented_serial_ = display_->serial();
  presented_phase_ = phase;
  dirty_ = false;

  machine::RenderDisplay(*display_, phase, image_);
  // The texture is kept between frames and made anew only when a mode change alters the picture's
  // size.
  if (texture_ == nullptr || texture_w_ != image_.width || texture_h_ != image_.height) {
    if (texture_ != nullptr) sdl_->DestroyTexture(texture_);
    texture_ = sdl_->CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, image_.width,
                                   image_.height);
    texture_w_ = image_.width;
    texture_h_ = image_.height;
  }
  if (texture_ == nullptr) return;
  // The pitch is in bytes, four a pixel: 2560 for a picture 640 wide.
  sdl_->UpdateTexture(texture_, nullptr, image_.pixels.data(), image_.width * 4);
  int win_w = 0, win_h = 0;
  sdl_->GetRendererOutputSize(renderer_, &win_w, &win_h);
  const machine::PixelScale s = ScaleToFit(*display_, win_w, win_h);
  SDL_Rect dest{0, 0, image_.width * s.x, image_.height * s.y};
  // At scale 2 a 640 x 400 picture in a 1400 x 900 window starts at 60, 50. In a window smaller
  // than the picture the offsets turn negative and both sides are cropped alike.
  dest.x = (win_w - dest.w) / 2;
  dest.y = (win_h - dest.h) / 2;
  sdl_->SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // Blackens the whole window first, or the borders around the picture would keep stale contents.
  sdl_->RenderClear(renderer_);
  sdl_->RenderCopy(renderer_, texture_, nullptr, &dest);
  sdl_->RenderPresent(renderer_);
}

// Said on standard error: the screen belongs to the program.
void WindowPresenter::SaveScreen() const {
  if (display_ == nullptr) return;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::string error;
  // With no folder set, the picture goes to the current directory.
  const std::filesystem::path saved = SaveScreenShot(*display_, shots_dir_.empty() ? "." : shots_dir_, local, &error);
  if (saved.empty()) {
    std::fprintf(stderr, "korvanda: cannot save the screen: %s\n", error.c_str());
  } else {
    std::fprintf(stderr, "korvanda: screen saved as %s\n", saved.c_str());
  }
}

// Waits for the first event only, then drains the rest without waiting. Closing the window throws
// ProgramExit from here, so it passes out through ReadKey or Delay.
void WindowPresenter::Pump(int wait_ms) {
  if (renderer_ == nullptr) return;  // not open: no events to take
  SDL_Event e;
  bool got = wait_ms > 0 ? sdl_->WaitEventTimeout(&e, wait_ms) != 0 : sdl_->PollEvent(&e) != 0;
  while (got) {
    switch (e.type) {
      case SDL_QUIT: throw machine::ProgramExit{0};
      case SDL_KEYDOWN:
        // Caught before KeyFromSdl, which would otherwise queue it for the program. Repeats are
        // ignored, so holding the key saves one picture.
        if (e.key.keysym.sym == SDLK_F12) {
          if (e.key.repeat == 0) SaveScreen();
          break;
        }
        if (auto k = KeyFromSdl(e.key.keysym.sym, e.key.keysym.mod)) keys_.push_back(*k);
        break;
      case SDL_TEXTINPUT:
        for (const machine::Key& k : KeysFromText(e.text.text)) keys_.push_back(k);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          // The display's serial has not changed, so without this Present would leave the exposed
          // or resized window as it is.
          dirty_ = true;
        }
        break;
      default: break;
    }
    got = sdl_->PollEvent(&e) != 0;
  }
  Present();
}

// A negative timeout waits until a key comes, 0 looks once at the pending events, and a positive
// one sets a deadline. Keys already queued are returned first, in the order typed.
std::optional<machine::Key> WindowPresenter::ReadKey(int timeout_ms) {
  Present();
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeout_ms, 0));
  for (;;) {
    if (!keys_.empty()) {
      const machine::Key k = keys_.front();
      keys_.pop_front();
      return k;
    }
    if (timeout_ms == 0) {
      Pump(0);
      if (keys_.empty()) return std::nullopt;
      continue;
    }
    // Sleeping in short slices lets Pump redraw soon after the blink phase turns, even if no event
    // arrives.
    int wait = kBlinkPollMs;
    if (timeout_ms > 0) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
      // What is left is cut to whole milliseconds, so less than one counts as expired. A timeout
      // of 120 ms with no events waits about 50, 50 and 20.
      if (left <= 0) return std::nullopt;
      wait = static_cast<int>(std::min<long long>(left, kBlinkPollMs));
    }
    Pump(wait);
  }
}

void WindowPresenter::Delay(int delay_ms) {
  Present();
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(delay_ms, 0));
  for (;;) {
    // An event can end a Pump early, so the remaining time is worked out afresh on each round.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    // Keys typed meanwhile are kept for later.
    Pump(static_cast<int>(std::min<long long>(left, kBlinkPollMs)));
  }
}

void WindowPresenter::Bell() {
  Present();
  // Before Open there is no window, and SDL itself may not be loaded.
  if (window_ != nullptr) sdl_->FlashWindow(window_, SDL_FLASH_BRIEFLY);
}

}  // namespace korvanda::host
