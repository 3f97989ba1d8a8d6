// The program itself on a pseudo-terminal: what it loads to reach the main
// menu, and what it loads once a graphics screen shows.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/support/files.h"
#include "tests/support/harness.h"
#include "tests/support/pty.h"

namespace korvanda::host {
namespace {

using testing::Has;

// The shared objects mapped into a process.
std::string Maps(pid_t pid) { return testing::ReadFile("/proc/" + std::to_string(pid) + "/maps"); }

class Program {
 public:
  explicit Program(const std::filesystem::path& dir) {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      testing::ExecOnTerminal(KORVANDA_PROGRAM, dir);
    }
  }
  ~Program() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  bool ok() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // Output until `until` shows (or 10 s pass), then until quiet for 300 ms.
  std::string Read(const std::string& until) { return testing::ReadPty(master_, until); }
  void Send(const std::string& bytes) { ASSERT_TRUE(testing::WritePty(master_, bytes)); }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
};

// A copy of the shipped files, with or without the title picture (without
// it the program starts at the main menu).
void CopyFiles(const korvanda::testing::TempDir& dir, bool picture) {
  for (const auto& f : std::filesystem::directory_iterator(KORVANDA_FILES)) {
    if (!picture && f.path().extension() == ".BMP") continue;
    std::filesystem::copy_file(f.path(), dir.path() / f.path().filename());
  }
}

// Start-up pays only for what the run uses: neither the main menu nor a
// graphics screen in block symbols needs SDL2 (window, sound) or chafa and
// glib (pictures in a terminal that draws pixels).
TEST(ProgramStartUp, TheMainMenuLoadsNeitherSdlNorChafa) {
  korvanda::testing::TempDir dir;
  CopyFiles(dir, false);
  Program program(dir.path());
  ASSERT_TRUE(program.ok());
  const std::string menu = program.Read("THRU 8");
  ASSERT_TRUE(Has(menu, "MAIN MENU")) << menu.substr(0, 400);
  const std::string maps = Maps(program.pid());
  ASSERT_TRUE(Has(maps, "libc.so")) << maps;
  EXPECT_FALSE(Has(maps, "libSDL2")) << "SDL2 at the main menu";
  EXPECT_FALSE(Has(maps, "libchafa")) << "chafa at the main menu";
  EXPECT_FALSE(Has(maps, "libglib")) << "glib at the main menu";
}

TEST(ProgramStartUp, TheTitlePictureInSymbolsNeedsNeither) {
  korvanda::testing::TempDir dir;
  CopyFiles(dir, true);
  Program program(dir.path());
  ASSERT_TRUE(program.ok());
  const std::string picture = program.Read("\x1b[2J");  // the first frame
  ASSERT_FALSE(Has(picture, "MAIN MENU"));
  const std::string maps = Maps(program.pid());
  EXPECT_FALSE(Has(maps, "libchafa")) << "block symbols need no chafa";
  EXPECT_FALSE(Has(maps, "libSDL2")) << "no sound and no window";
  program.Send("\r");
  EXPECT_TRUE(Has(program.Read("THRU 8"), "MAIN MENU"));
}

}  // namespace
}  // namespace korvanda::host
