// Screen routines shared by the shell and the reports: text screen set-up,
// the standard menu heading, centring, key waits and cursor keeping.
#pragma once

#include <string_view>

#include "machine/pc.h"
#include "ui/state.h"
#include "textwin/windows.h"

namespace korvanda::ui {

// First column of a centred text: (80 - length) / 2, an exact half going to
// the even neighbour; never left of column 1.
int CenteredColumn(int length, int width = 80);

// The window services and the two program-wide variables ScreenSetup hands
// them: the window cursor and the adapter type. Owned by the program.
struct ScreenWindows {
  textwin::WindowServices services{};
  int cursor_row = 1;
  int cursor_col = 1;
  int adapter_type = -1;  // filled once at set-up; nothing reads it later
};

class Screen {
 public:
  Screen(machine::Pc& pc_in, ProgramState& state_in) : pc(pc_in), state(state_in) {}

  // A freshly reset, cleared 80 x 25 colour text screen with a visible cursor.
  void ScreenSetup();
  // Yellow on brown, cleared, the four heading lines and the FOR USING line.
  void ScreenHead();
  void CenterText(int row, std::string_view text);
  // Key waits; they act on a latched help request (except inside the error handler).
  void WaitForKey();
  // The key pressed, also kept as the program's key text.
  machine::Key GetKey();
  void SaveCursor();
  void RestoreCursor();

  // Back to the 80 x 25 text mode when a graphics mode is up.
  void EnsureTextMode();

  // The window services bound to this PC (windows must be set).
  textwin::Windows Win();

  machine::Pc& pc;
  ProgramState& state;
  // Set by the program; without it ScreenSetup leaves the window services alone.
  ScreenWindows* windows = nullptr;
};

bool KeyIsEsc(std::string_view key_text);

}  // namespace korvanda::ui
