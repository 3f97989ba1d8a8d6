// The one handler of run-time failures: printer faults are answered and the
// print loop goes on; every other class gets its message screen and ends the
// program (by throwing ProgramExit).
#pragma once

#include "machine/failure.h"
#include "ui/screen.h"

namespace korvanda::ui {

// Returns only for printer faults (not ready, out of paper), after the
// user's answer.
void ErrorHandler(Screen& screen, machine::ErrorClass error_class);

}  // namespace korvanda::ui
