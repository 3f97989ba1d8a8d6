/*
 * Paints the quit screen from back to front: the framed page first, then the black box, then the
 * coloured box over it, and the console prompt last. Each window covers what was drawn before it,
 * so the calls must keep this order.
 */
#include "shell/title.h"

#include <string>

namespace korvanda::shell {

using textwin::Border;

void FillScreenW(textwin::Windows& w, int fg, int bg) {
  w.SetBorderW(Border::Double);
  w.ClearPageW();
  w.SetColorW(fg, bg);
  w.OpenW(0, 1, 1, 25, 80);
}

void TitleWindow(ui::Screen& screen) {
  textwin::Windows w = screen.Win();
  FillScreenW(w, 5, 1);
  // The black shadow, one row lower and one column further right.
  w.SetColorW(0, 0);
  w.OpenW(0, 8, 19, 19, 63);
  w.SetBorderW(Border::Double);
  w.SetColorW(14, 4);
  w.OpenW(0, 7, 18, 18, 62);
  w.PrintW("      Korvanda\n");
  w.PrintW("      Version " + screen.state.version_text + "\n");

  machine::Console& con = screen.pc.console;
  con.SetColors(5, 0);
  con.Locate(19, 30);
  con.Print("Press any key to quit");
}

}  // namespace korvanda::shell
