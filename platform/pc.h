// The emulated PC: one instance, created fresh by main and by each test, that
// every layer of the program talks to. Presenters show it to the world.
#pragma once

#include <filesystem>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/presenter.h"
#include "platform/printer.h"
#include "platform/sound.h"

namespace korvanda::platform {

// What the outside world lends the PC.
struct Devices {
  Presenter* presenter = nullptr;
  Sound* sound = nullptr;
  Printer* printer = nullptr;
  Clock* clock = nullptr;
  std::filesystem::path dir;
};

class Pc {
 public:
  explicit Pc(const Devices& devices)
      : presenter(*devices.presenter),
        sound(*devices.sound),
        printer(*devices.printer),
        clock(*devices.clock),
        files(devices.dir),
        keyboard(*devices.presenter) {
    presenter.Attach(display);
  }

  Pc(const Pc&) = delete;
  Pc& operator=(const Pc&) = delete;

  // Lets delay_ms pass with the screen shown.
  void Delay(int delay_ms) { presenter.Delay(delay_ms); }

  Presenter& presenter;
  Sound& sound;
  Printer& printer;
  Clock& clock;
  Display display;
  Console console{display};
  FileSystem files;
  Keyboard keyboard;
  Random random;
};

}  // namespace korvanda::platform
