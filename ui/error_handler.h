// The one handler of run-time failures: printer faults are answered and the
// print loop goes on; every other class gets its message screen and ends the
// program (by throwing ProgramExit).
#pragma once

#include "ui/screen.h"

namespace korvanda::ui {

// Returns only for printer faults (25, 27), after the user's answer.
void ErrorHandler(Screen& screen, int code);

}  // namespace korvanda::ui
