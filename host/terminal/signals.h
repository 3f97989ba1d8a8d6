// The terminal presenter's signal plumbing. A fatal signal and exit() hand
// the terminal back before the process ends; Ctrl-Z hands it back, stops,
// and takes it again on return; a resize or a resume wakes the presenter's
// wait and leaves a flag. Signals are process-wide, so this state is too:
// one terminal is taken at a time. Handlers only read what Arm() filled in,
// write() and tcsetattr(); the presenter's threads change it only with every
// signal blocked.
#pragma once

#include <termios.h>

#include <cstddef>
#include <string_view>

namespace korvanda::host::terminal_signals {

struct TakenTerminal {
  int in_fd = -1;
  int out_fd = -1;
  termios saved{};           // as the user had it
  termios raw{};             // as the presenter wants it
  std::string_view enter;    // bytes that take it over
  std::string_view restore;  // bytes that hand it back
};

// Installs the handlers for this terminal (a signal the user's shell ignores
// stays ignored). Throws std::system_error when the wake pipe cannot be made.
void Arm(const TakenTerminal& terminal);
// Hands the terminal back now (restore bytes, saved settings) and puts the
// dispositions found at Arm() back.
void HandBack();
// Puts the dispositions back without touching the terminal.
void Disarm();
// Other bytes to hand the terminal back with, and to take it again with
// (after a stop), from now on.
void SetRestore(std::string_view restore);
void SetEnter(std::string_view enter);

// Readable when a handler has run; DrainWake() empties it.
int WakeFd();
void DrainWake();
// True once for each resize or resume since the last asking.
bool TakeResized();
bool TakeResumed();

// Writes all of bytes to fd (retrying interrupted and short writes, waiting
// on a non-blocking one); safe in a signal handler.
void WriteFully(int fd, const char* bytes, std::size_t n);

}  // namespace korvanda::host::terminal_signals
