// Reading and writing the master side of a pseudo-terminal, for tests that
// run the real program on one.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace korvanda::testing {

inline bool Has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// Output until `until` shows (or 10 s pass), then until quiet for 300 ms.
inline std::string ReadPty(int master, const std::string& until) {
  std::string got;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool seen = false;
  while (std::chrono::steady_clock::now() < give_up) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, seen ? 300 : 1000) <= 0) {
      if (seen) break;
      continue;
    }
    char buf[8192];
    const ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<std::size_t>(n));
    seen = seen || Has(got, until);
  }
  return got;
}

// True when every byte went out.
inline bool WritePty(int master, const std::string& bytes) {
  return write(master, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

// In the child of a fork: runs program in dir on the terminal, as in an
// xterm without a display. Never returns.
[[noreturn]] inline void ExecOnTerminal(const char* program, const std::string& dir) {
  if (chdir(dir.c_str()) != 0) _exit(126);
  setenv("TERM", "xterm-256color", 1);
  setenv("KORVANDA_GRAPHICS", "symbols", 1);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  execl(program, program, static_cast<char*>(nullptr));
  _exit(127);
}

}  // namespace korvanda::testing
