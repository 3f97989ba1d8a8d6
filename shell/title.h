// The closing title window of the quit sequence: the program's name and
// version in a framed box with a drop shadow on a framed, coloured screen.
#pragma once

#include "ui/screen.h"
#include "textwin/windows.h"

namespace korvanda::shell {

// Clears the page and covers it with one framed whole-screen window in fg on bg.
void FillScreenW(textwin::Windows& w, int fg, int bg);

// Draws the title window and its prompt; returns without waiting.
void TitleWindow(ui::Screen& screen);

}  // namespace korvanda::shell
