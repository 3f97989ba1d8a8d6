// The terminal presenter: shows the emulated PC in the user's terminal and
// reads its keys.
//
// Output: each Present() turns the display into a frame of terminal cells
// (text mode directly; graphics modes through terminal_graphics) and writes
// only what changed since the last frame. Input: bytes from the terminal go
// through the input decoder into a queue of key presses.
//
// The terminal is switched to the alternate screen and raw mode by Start()
// and handed back as it was by Stop(), by the destructor, and by the signal
// handlers of every fatal signal (which then re-raise it; terminal_signals). Ctrl-Z suspends
// cleanly and the screen is drawn anew on return; a resize redraws; while
// the terminal is smaller than 80 x 25 a short notice stands in for the
// screen and keys are held until it is large enough.
#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "machine/display.h"
#include "host/terminal/input_decoder.h"
#include "machine/presenter.h"
#include "host/terminal/caps.h"
#include "host/terminal/frame.h"
#include "host/terminal/graphics.h"

namespace korvanda::host {

struct TerminalOptions {
  ColourDepth depth = ColourDepth::Ansi16;
  // Set: this protocol; unset: the terminal is asked (device attributes).
  std::optional<GraphicsProtocol> graphics;
  EnvLookup env;  // consulted with the terminal's answer
  // terminfo said 8 or 16 colours: a terminal that answers a query for
  // palette entry 255 gets 256.
  bool ask_256 = false;
  // The terminal draws underlines in their own colour (SGR 58).
  bool coloured_underline = false;
  // How long start-up waits for the answers to its queries.
  int query_wait_ms = 250;
  // The libchafa to load at the first graphics screen (nullptr: the system's).
  const char* chafa_library = nullptr;
};

// Options from the process environment and terminfo.
TerminalOptions DetectTerminalOptions();

class TerminalPresenter : public machine::Presenter {
 public:
  TerminalPresenter(int in_fd, int out_fd, TerminalOptions options);
  ~TerminalPresenter() override;
  TerminalPresenter(const TerminalPresenter&) = delete;
  TerminalPresenter& operator=(const TerminalPresenter&) = delete;

  // Takes over the terminal; throws std::system_error when it is no terminal.
  void Start();
  // Hands the terminal back as it was (safe to call twice).
  void Stop();

  std::optional<machine::Key> ReadKey(int timeout_ms) override;
  void Present() override;
  void Delay(int delay_ms) override;
  void Bell() override;
  machine::DisplayClass display_class() const override;

  GraphicsProtocol graphics_protocol() const { return graphics_.protocol(); }

 private:
  using Clock = std::chrono::steady_clock;

  // Waits at most wait_ms (negative: without end) for input or a signal,
  // then takes in whatever came.
  void Pump(int wait_ms);
  void ReadInput();
  void ExpireHeldInput();
  // Acts on resize and resume, noticed by the signal handlers.
  void TakeSignals();
  void Redraw();
  void QueryGeometry();
  bool TooSmall() const;
  void Write(const std::string& bytes);
  // Asks the terminal what the options leave open (pixels, palette) and
  // acts on the answers.
  void AskTerminal();
  // The bytes that hand the terminal back, as things stand.
  std::string RestoreBytes() const;

  int in_fd_ = -1;
  int out_fd_ = -1;
  TerminalOptions options_;
  bool started_ = false;
  InputDecoder decoder_{};
  Clock::time_point held_since_{};
  std::deque<machine::Key> keys_;
  FrameWriter writer_;
  TerminalGraphics graphics_;
  TermGeometry term_{};
  std::uint64_t presented_serial_ = 0;
  bool dirty_ = true;
  bool notice_shown_ = false;
  bool picture_shown_ = false;  // a pixel picture covers the screen
  bool pc_palette_ = false;     // the terminal's 16 colours set to the PC's
  std::string enter_;           // what takes the terminal (and sets the palette)
  std::string restore_;
  machine::VideoMode picture_mode_ = machine::VideoMode::Text80x25;
};

}  // namespace korvanda::host
