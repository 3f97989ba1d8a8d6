#include "host/terminal/signals.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <system_error>

namespace korvanda::host::terminal_signals {
namespace {

// What the handlers need, filled in before any handler is installed.
struct SignalShared {
  int in_fd = -1;
  int out_fd = -1;
  termios saved{};
  termios raw{};
  // Room for a palette of 16 entries besides the modes.
  char enter[512] = {};
  std::size_t enter_len = 0;
  char restore[256] = {};
  std::size_t restore_len = 0;
  int wake[2] = {-1, -1};
  volatile sig_atomic_t active = 0;
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t resumed = 0;
};
SignalShared g_signal;

// Every signal whose default action ends the process, the real-time ones
// (SIGRTMIN to SIGRTMAX, known only at run time) after these.
constexpr int kFatalSignals[] = {
    SIGINT,    SIGTERM, SIGHUP,  SIGQUIT, SIGSEGV, SIGABRT, SIGBUS,  SIGFPE,    SIGILL,  SIGUSR1,
    SIGUSR2,   SIGALRM, SIGPIPE, SIGTRAP, SIGSYS,  SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,
#if defined(SIGSTKFLT)
    SIGSTKFLT,
#endif
#if defined(SIGPWR)
    SIGPWR,
#endif
};
constexpr int kOtherSignals[] = {SIGTSTP, SIGCONT, SIGWINCH};
constexpr int kMostSignals = 65;

// The dispositions found at the start, put back at the end, by number.
struct SavedActions {
  struct sigaction fatal[kMostSignals] = {};
  struct sigaction other[std::size(kOtherSignals)] = {};
};
SavedActions g_saved_actions;

template <class F>
void ForEachFatalSignal(F f) {
  for (const int sig : kFatalSignals) f(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX && sig < kMostSignals; ++sig) f(sig);
}

// Blocks every signal in this thread while it lives, so no handler finds
// the shared state half changed.
class AllSignalsBlocked {
 public:
  AllSignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &old_);
  }
  ~AllSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
  AllSignalsBlocked(const AllSignalsBlocked&) = delete;
  AllSignalsBlocked& operator=(const AllSignalsBlocked&) = delete;

 private:
  sigset_t old_{};
};

void RestoreFromSignal() {
  if (!g_signal.active) return;
  WriteFully(g_signal.out_fd, g_signal.restore, g_signal.restore_len);
  tcsetattr(g_signal.in_fd, TCSAFLUSH, &g_signal.saved);
}

void EnterFromSignal() {
  if (!g_signal.active) return;
  tcsetattr(g_signal.in_fd, TCSAFLUSH, &g_signal.raw);
  WriteFully(g_signal.out_fd, g_signal.enter, g_signal.enter_len);
}

void Wake() {
  if (g_signal.wake[1] >= 0) {
    const char c = 'w';
    [[maybe_unused]] const ssize_t n = ::write(g_signal.wake[1], &c, 1);
  }
}

// A call of exit() from anywhere still hands the terminal back.
void RestoreAtExit() {
  RestoreFromSignal();
  g_signal.active = 0;
}

void OnFatalSignal(int sig) {
  const int saved_errno = errno;
  RestoreFromSignal();
  g_signal.active = 0;
  // The handler was reset to the default on entry (SA_RESETHAND) and the
  // signal is not blocked (SA_NODEFER): this ends the process as it would have.
  raise(sig);
  errno = saved_errno;
}

void OnStop(int) {
  const int saved_errno = errno;
  RestoreFromSignal();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  struct sigaction mine {};
  sigaction(SIGTSTP, &dfl, &mine);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);
  // Continued: take the terminal again and draw everything anew.
  sigaction(SIGTSTP, &mine, nullptr);
  EnterFromSignal();
  g_signal.resumed = 1;
  Wake();
  errno = saved_errno;
}

void OnContinue(int) {
  const int saved_errno = errno;
  // Also after a stop that did not come through OnStop (SIGSTOP).
  EnterFromSignal();
  g_signal.resumed = 1;
  Wake();
  errno = saved_errno;
}

void OnResize(int) {
  const int saved_errno = errno;
  g_signal.resized = 1;
  Wake();
  errno = saved_errno;
}

void Install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  sigaction(sig, &sa, nullptr);
}

void InstallAll() {
  ForEachFatalSignal([](int sig) {
    sigaction(sig, nullptr, &g_saved_actions.fatal[sig]);
    // A signal the user's shell ignores (nohup) stays ignored.
    if (g_saved_actions.fatal[sig].sa_handler == SIG_IGN) return;
    Install(sig, OnFatalSignal, static_cast<int>(SA_RESETHAND | SA_NODEFER));
  });
  for (std::size_t i = 0; i < std::size(kOtherSignals); ++i) {
    sigaction(kOtherSignals[i], nullptr, &g_saved_actions.other[i]);
  }
  Install(SIGTSTP, OnStop, SA_RESTART);
  Install(SIGCONT, OnContinue, SA_RESTART);
  Install(SIGWINCH, OnResize, SA_RESTART);
}

void UninstallAll() {
  ForEachFatalSignal([](int sig) { sigaction(sig, &g_saved_actions.fatal[sig], nullptr); });
  for (std::size_t i = 0; i < std::size(kOtherSignals); ++i) {
    sigaction(kOtherSignals[i], &g_saved_actions.other[i], nullptr);
  }
}

void CopyInto(char* dest, std::size_t cap, std::size_t& len, std::string_view s) {
  len = std::min(s.size(), cap);
  std::copy_n(s.begin(), len, dest);
}

}  // namespace

void WriteFully(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Someone made the terminal non-blocking: wait until it takes more.
      pollfd out{fd, POLLOUT, 0};
      if (poll(&out, 1, 1000) > 0) continue;
      return;
    }
    if (w <= 0) return;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

void Arm(const TakenTerminal& t) {
  g_signal.in_fd = t.in_fd;
  g_signal.out_fd = t.out_fd;
  g_signal.saved = t.saved;
  g_signal.raw = t.raw;
  CopyInto(g_signal.enter, sizeof g_signal.enter, g_signal.enter_len, t.enter);
  CopyInto(g_signal.restore, sizeof g_signal.restore, g_signal.restore_len, t.restore);
  if (g_signal.wake[0] < 0) {
    std::atexit(RestoreAtExit);
    if (pipe(g_signal.wake) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    for (int fd : g_signal.wake) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  g_signal.resized = 0;
  g_signal.resumed = 0;
  g_signal.active = 1;
  InstallAll();
}

void HandBack() {
  const AllSignalsBlocked blocked;
  WriteFully(g_signal.out_fd, g_signal.restore, g_signal.restore_len);
  tcsetattr(g_signal.in_fd, TCSAFLUSH, &g_signal.saved);
  g_signal.active = 0;
  UninstallAll();
}

void Disarm() {
  g_signal.active = 0;
  UninstallAll();
}

void SetRestore(std::string_view restore) {
  const AllSignalsBlocked blocked;
  CopyInto(g_signal.restore, sizeof g_signal.restore, g_signal.restore_len, restore);
}

void SetEnter(std::string_view enter) {
  const AllSignalsBlocked blocked;
  CopyInto(g_signal.enter, sizeof g_signal.enter, g_signal.enter_len, enter);
}

int WakeFd() { return g_signal.wake[0]; }

void DrainWake() {
  char buf[64];
  while (::read(g_signal.wake[0], buf, sizeof buf) > 0) {
  }
}

bool TakeResized() {
  if (!g_signal.resized) return false;
  g_signal.resized = 0;
  return true;
}

bool TakeResumed() {
  if (!g_signal.resumed) return false;
  g_signal.resumed = 0;
  return true;
}

}  // namespace korvanda::host::terminal_signals
