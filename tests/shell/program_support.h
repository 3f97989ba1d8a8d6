#pragma once

#include "machine/failure.h"
#include "shell/program.h"
#include "tests/support/harness.h"

namespace korvanda::testing {

// Runs the program until its keys are used up (true) or it ends (false).
inline bool RunUntilKeysUsedUp(shell::Program& program, int* status = nullptr) {
  try {
    const shell::RunResult r = program.Run();
    if (status) *status = r.status;
    return false;
  } catch (const machine::InputExhausted&) {
    return true;
  }
}

}  // namespace korvanda::testing
