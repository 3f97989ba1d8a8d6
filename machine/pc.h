// The emulated PC: one instance, created fresh by main and by each test, that
// every layer of the program talks to. Presenters show it to the world.
#pragma once

#include <filesystem>

#include "machine/clock.h"
#include "machine/console.h"
#include "machine/cp437.h"
#include "machine/display.h"
#include "machine/failure.h"
#include "machine/files.h"
#include "machine/keyboard.h"
#include "machine/presenter.h"
#include "machine/printer.h"
#include "machine/sound.h"

namespace korvanda::machine {

// What the outside world lends the PC.
struct Devices {
  Presenter* presenter = nullptr;
  Sound* sound = nullptr;
  Printer* printer = nullptr;
  Clock* clock = nullptr;
  std::filesystem::path dir;
  // The host's cores the run may use: the large file readings share out
  // their work by them.
  int cores = 1;
};

class Pc {
 public:
  explicit Pc(const Devices& devices)
      : presenter(*devices.presenter),
        sound(*devices.sound),
        printer(*devices.printer),
        clock(*devices.clock),
        cores(devices.cores),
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
  const int cores;
  Display display;
  Console console{display};
  FileSystem files;
  Keyboard keyboard;
  Random random;
};

}  // namespace korvanda::machine
