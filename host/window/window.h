// The window presenter (SDL2): where there is no terminal but a graphical
// display. The text screen is drawn with an 8 x 16 font (640 x 400), the
// graphics modes at their own size; the picture is scaled by whole factors
// (200 lines and 320 columns doubled first, for the screen's 4:3 shape) and
// centred in the window. Keys come from SDL's key and text events. SDL2 is
// loaded when the window opens.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "machine/display.h"
#include "machine/presenter.h"
#include "machine/render.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace korvanda::host {

struct SdlApi;

// Whole-number scale of a mode's picture in a window of the given size (at
// least the base scale, even where the window is smaller).
machine::PixelScale ScaleToFit(const machine::Display& display, int window_w, int window_h);

// A key press from SDL's key code and modifiers; nullopt for keys that come
// as text instead (letters, digits, punctuation) and keys of no PC meaning.
// Key codes are SDL_Keycode values; mods SDL_Keymod bits.
std::optional<machine::Key> KeyFromSdl(std::int32_t keycode, std::uint16_t mods);
// The code page 437 characters of a text event, each a key.
std::vector<machine::Key> KeysFromText(const char* utf8);

class WindowPresenter : public machine::Presenter {
 public:
  // sdl_library: the SDL2 to load (nullptr: the system's).
  explicit WindowPresenter(const char* sdl_library = nullptr);
  ~WindowPresenter() override;
  WindowPresenter(const WindowPresenter&) = delete;
  WindowPresenter& operator=(const WindowPresenter&) = delete;

  // Opens the window; false with the reason when SDL2 cannot be loaded or no
  // display can be reached.
  bool Open(std::string& why);

  std::optional<machine::Key> ReadKey(int timeout_ms) override;
  void Present() override;
  void Delay(int delay_ms) override;
  void Bell() override;
  machine::DisplayClass display_class() const override { return machine::DisplayClass::Colour; }

  // The picture as drawn last (for looking at it without a screen).
  const machine::Image& image() const { return image_; }

  // F12 saves the screen as a PNG in dir (the program never sees the key).
  void SaveScreensIn(std::filesystem::path dir) { shots_dir_ = std::move(dir); }

 private:
  // Takes SDL's events, waiting at most wait_ms; the window's close button
  // ends the program.
  void Pump(int wait_ms);
  machine::BlinkPhase Phase() const;
  void SaveScreen() const;

  std::string sdl_library_;
  std::unique_ptr<SdlApi> sdl_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int texture_w_ = 0;
  int texture_h_ = 0;
  machine::Image image_{};
  std::deque<machine::Key> keys_;
  std::filesystem::path shots_dir_;
  std::uint64_t presented_serial_ = 0;
  machine::BlinkPhase presented_phase_{};
  bool dirty_ = true;
  bool sdl_video_ = false;
};

}  // namespace korvanda::host
