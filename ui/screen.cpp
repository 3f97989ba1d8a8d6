/*
 * Prepares the text screen, writes the common heading and reads keys for the other screens. The
 * methods work on the console, display and keyboard in pc and leave their results in state, where
 * key_text holds the last key read by GetKey. The window services are optional, so ScreenSetup
 * tests for them before calling Win.
 */
#include "ui/screen.h"

#include <array>
#include <stdexcept>
#include <string>

#include "ui/colours.h"

namespace korvanda::ui {

using machine::HelpAction;
using machine::VideoMode;

namespace {

struct HeadingLine {
  int row = 0;
  std::string_view text;
};

constexpr std::array<HeadingLine, 4> kHeadingTable{{
    {2, "**************** VELOR DROVA ****************"},
    {4, "THIS PROGRAM READS THE WINNING AND TEST DROVA NUMBERS"},
    {5, "AND DISPLAYS HOW OFTEN THOSE SAME NUMBERS COME UP."},
    {8, "SELECT ONE OF THE FOLLOWING METHODS"},
}};

}  // namespace

// Halves are rounded to the even column: at width 80, length 51 leaves 29 and gives 14, and length
// 53 leaves 27 and also gives 14. Text as wide as the width or wider starts in column 1.
int CenteredColumn(int length, int width) {
  const int twice = width - length;  // the column is twice / 2
  int col = twice / 2;
  if (twice % 2 != 0) {
    // An exact half: go to the even neighbour.
    const int lower = (twice - 1) / 2;
    col = (lower % 2 == 0) ? lower : lower + 1;
    if (twice < 0) col = 0;
  }
  return col < 1 ? 1 : col;
}

std::string_view AnalysisModeName(AnalysisMode mode) {
  switch (mode) {
    case AnalysisMode::Graph: return "GRAPH";
    case AnalysisMode::Chart: return "CHART";
    case AnalysisMode::Chance: return "CHANCE";
    case AnalysisMode::None: break;
  }
  return {};
}

bool KeyIsEsc(std::string_view key_text) { return key_text.size() == 1 && key_text[0] == 27; }

// Does nothing if text mode is already on, so the console is reset only after a real switch;
// ScreenSetup resets it regardless.
void Screen::EnsureTextMode() {
  if (pc.display.mode() != VideoMode::Text80x25) {
    pc.display.SetMode(VideoMode::Text80x25);
    pc.console.Reset();
  }
}

void Screen::ScreenSetup() {
  pc.display.ResetPalette();
  pc.display.SetMode(VideoMode::Text80x25);
  pc.console.Reset();
  pc.console.Locate(1, 1);
  if (windows) Win().GetAdapterType(windows->adapter_type);
  pc.console.ShowCursor(true);
  pc.console.SetCursorShape(5, 7);
  if (windows) Win().InitW(windows->cursor_row, windows->cursor_col);
}

// Throws if the services are absent, so callers that can do without them check windows first.
textwin::Windows Screen::Win() {
  if (!windows) throw std::logic_error("the window services were not given to the screen");
  return textwin::Windows(pc, windows->services);
}

void Screen::ScreenHead() {
  EnsureTextMode();
  pc.console.ResetBand();
  pc.console.SetColors(colour::kTextFg, colour::kTextBg);
  pc.console.Cls();
  for (const HeadingLine& line : kHeadingTable) {
    pc.console.Locate(line.row, CenteredColumn(static_cast<int>(line.text.size())));
    pc.console.PrintLine(line.text);
  }
  // Row 9 completes the sentence begun on row 8, and is left out when no mode is chosen.
  if (state.analysis_mode != AnalysisMode::None) {
    CenterText(9, "FOR USING " + std::string(AnalysisModeName(state.analysis_mode)));
  }
}

void Screen::CenterText(int row, std::string_view text) {
  pc.console.Locate(row, CenteredColumn(static_cast<int>(text.size())));
  pc.console.Print(text);
}

void Screen::WaitForKey() { pc.keyboard.WaitKey(state.in_error_handler ? HelpAction::Ignore : HelpAction::Act); }

machine::Key Screen::GetKey() {
  // Emptied first, so the previous key cannot be mistaken for the new one if the wait is cut short
  // by an exception.
  state.key_text.clear();
  const machine::Key key = pc.keyboard.WaitKey(state.in_error_handler ? HelpAction::Ignore : HelpAction::Act);
  state.key_text = key.Text();
  return key;
}

// There is one saved position, so a second save replaces the first and pairs cannot be nested.
void Screen::SaveCursor() {
  state.saved_row = pc.console.row();
  state.saved_col = pc.console.col();
}

void Screen::RestoreCursor() { pc.console.Locate(state.saved_row, state.saved_col); }

}  // namespace korvanda::ui
