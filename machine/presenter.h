// How the emulated PC reaches a person: a presenter shows the display and
// delivers key presses. The program's logic never sees which one runs.
#pragma once

#include "machine/keyboard.h"

namespace korvanda::machine {

class Display;

// What the screen in front of the user can show.
enum class DisplayClass {
  Monochrome,  // fewer than 8 colours
  Colour,      // a full-colour display: counts as VGA
};

class Presenter : public KeySource {
 public:
  // Shows the display as it is now (only what changed goes out).
  virtual void Present() = 0;
  // Shows the display, then lets delay_ms pass (a headless run skips it).
  virtual void Delay(int delay_ms) = 0;
  // The terminal bell (sound falls back to it where no speaker exists).
  virtual void Bell() = 0;
  virtual DisplayClass display_class() const = 0;

  // The PC binds its display once it exists.
  void Attach(const Display& display) { display_ = &display; }

 protected:
  const Display* display_ = nullptr;
};

}  // namespace korvanda::machine
