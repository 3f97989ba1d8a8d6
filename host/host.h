// The host: what the real machine lends the emulated PC (machine/pc.h) and
// the programs around it. Only app/ includes these; the presenters have a
// folder each (terminal/terminal.h, window/window.h, web/canvas.h).
//
//   cores:        how many cores the run may use (Devices::cores)
//   data folder:  where a run keeps its files, made and filled on first use
//   printer_cups: "LPT1:" on the system's print spooler
//   speaker:      the PC speaker through SDL2 audio
//   png:          pictures of the screen
// Libraries they need are loaded at run time (dynamic_library.h, sdl.h).
#pragma once

#include "host/cores.h"
#include "host/data_folder.h"
#include "host/png.h"
#include "host/printer_cups.h"
#include "host/speaker.h"
