// The program itself on a pseudo-terminal, in the foreground of its own
// process group as a shell with job control runs it, sent each signal that
// ends it: the terminal's modes come back, the alternate screen is left,
// the cursor is shown, and it dies of the signal (the shell's 128 + N). A
// stop hands the terminal back until the program is continued.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/harness.h"
#include "tests/support/pty.h"

namespace korvanda::host {
namespace {

using testing::Has;

// forkpty's child is the session leader, as a shell is; it starts the
// program in a process group of its own in the terminal's foreground, and
// reports the program's pid and its final wait status through a pipe.
class JobOnPty {
 public:
  explicit JobOnPty(const std::filesystem::path& dir) {
    int report[2];
    if (pipe(report) != 0) return;
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    leader_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (leader_ == 0) {
      close(report[0]);
      const pid_t job = fork();
      if (job == 0) {
        setpgid(0, 0);
        signal(SIGTTOU, SIG_IGN);
        tcsetpgrp(STDIN_FILENO, getpid());
        signal(SIGTTOU, SIG_DFL);
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        testing::ExecOnTerminal(KORVANDA_PROGRAM, dir);
      }
      setpgid(job, job);
      [[maybe_unused]] ssize_t n = write(report[1], &job, sizeof job);
      int status = 0;
      while (waitpid(job, &status, 0) < 0 && errno == EINTR) {
      }
      n = write(report[1], &status, sizeof status);
      _exit(0);
    }
    close(report[1]);
    report_ = report[0];
    if (leader_ > 0 && read(report_, &job_, sizeof job_) != sizeof job_) job_ = -1;
  }
  ~JobOnPty() {
    if (job_ > 0 && !ended_) kill(job_, SIGKILL);
    if (leader_ > 0) waitpid(leader_, nullptr, 0);
    if (master_ >= 0) close(master_);
    if (report_ >= 0) close(report_);
  }
  bool ok() const { return leader_ > 0 && job_ > 0; }
  pid_t job() const { return job_; }
  int master() const { return master_; }

  // Output until `until` shows (or 10 s pass), then until quiet for 300 ms.
  std::string Read(const std::string& until) { return testing::ReadPty(master_, until); }
  void Send(const std::string& bytes) { ASSERT_TRUE(testing::WritePty(master_, bytes)); }
  // The program's wait status, once it has ended.
  int Status() {
    int status = -1;
    if (read(report_, &status, sizeof status) != sizeof status) return -1;
    ended_ = true;
    return status;
  }
  // The program's state letter in /proc (T when stopped).
  char State() const {
    std::ifstream in("/proc/" + std::to_string(job_) + "/stat");
    std::string pid, name, state;
    in >> pid >> name >> state;
    return state.empty() ? '?' : state[0];
  }

 private:
  int master_ = -1;
  int report_ = -1;
  pid_t leader_ = -1;
  pid_t job_ = -1;
  bool ended_ = false;
};

void CopyFiles(const korvanda::testing::TempDir& dir) {
  for (const auto& f : std::filesystem::directory_iterator(KORVANDA_FILES)) {
    // Without the title picture the program starts at the main menu.
    if (f.path().extension() == ".BMP") continue;
    std::filesystem::copy_file(f.path(), dir.path() / f.path().filename());
  }
}

void ExpectHandedBack(const std::string& out, int master) {
  EXPECT_TRUE(Has(out, "\x1b[?1049l")) << "alternate screen left";
  EXPECT_TRUE(Has(out, "\x1b[?25h")) << "cursor shown";
  termios t{};
  ASSERT_EQ(tcgetattr(master, &t), 0);
  EXPECT_NE(t.c_lflag & ECHO, 0u);
  EXPECT_NE(t.c_lflag & ICANON, 0u);
  EXPECT_NE(t.c_lflag & ISIG, 0u);
  EXPECT_NE(t.c_iflag & ICRNL, 0u);
  EXPECT_NE(t.c_oflag & OPOST, 0u);
}

TEST(SignalsOnPty, EachEndingSignalHandsTheTerminalBackAndEndsWithIt) {
  // Every signal whose default action ends a process, the real-time ones at
  // both ends and one between.
  const int ending[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGSEGV,  SIGABRT,      SIGBUS,  SIGFPE,  SIGILL,
                        SIGUSR1, SIGUSR2, SIGALRM,   SIGPIPE, SIGTRAP,  SIGSYS,       SIGXCPU, SIGXFSZ, SIGVTALRM,
                        SIGPROF, SIGIO,   SIGSTKFLT, SIGPWR,  SIGRTMIN, SIGRTMIN + 5, SIGRTMAX};
  for (const int sig : ending) {
    SCOPED_TRACE(strsignal(sig));
    korvanda::testing::TempDir dir;
    CopyFiles(dir);
    JobOnPty job(dir.path());
    if (!job.ok()) GTEST_SKIP() << "no pseudo-terminal here";
    ASSERT_TRUE(Has(job.Read("MAIN MENU"), "MAIN MENU"));
    kill(job.job(), sig);
    const std::string out = job.Read("\x1b[?1049l");
    const int status = job.Status();
    ExpectHandedBack(out, job.master());
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(128 + WTERMSIG(status), 128 + sig);
  }
}

TEST(SignalsOnPty, AStopHandsTheTerminalBackAndContinuingTakesItAgain) {
  korvanda::testing::TempDir dir;
  CopyFiles(dir);
  JobOnPty job(dir.path());
  if (!job.ok()) GTEST_SKIP() << "no pseudo-terminal here";
  ASSERT_TRUE(Has(job.Read("MAIN MENU"), "MAIN MENU"));
  kill(job.job(), SIGTSTP);
  const std::string stopped = job.Read("\x1b[?1049l");
  ExpectHandedBack(stopped, job.master());
  for (int i = 0; i < 100 && job.State() != 'T'; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(job.State(), 'T');

  kill(job.job(), SIGCONT);
  const std::string resumed = job.Read("MAIN MENU");
  EXPECT_TRUE(Has(resumed, "\x1b[?1049h")) << "alternate screen again";
  EXPECT_TRUE(Has(resumed, "MAIN MENU")) << "drawn anew";
  termios raw{};
  ASSERT_EQ(tcgetattr(job.master(), &raw), 0);
  EXPECT_EQ(raw.c_lflag & (ECHO | ICANON), 0u) << "raw again";

  job.Send("8");
  job.Read("to quit");
  job.Send("x");
  const std::string end = job.Read("\x1b[?1049l");
  const int status = job.Status();
  ExpectHandedBack(end, job.master());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace korvanda::host
