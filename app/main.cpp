// korvanda: the program in a terminal.
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/headless.h"
#include "platform/pc.h"
#include "shell/program.h"

int main() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "korvanda: run it in a terminal\n");
    return 2;
  }
  std::fprintf(stderr, "korvanda: the terminal presenter is not built yet\n");
  return 2;
}
