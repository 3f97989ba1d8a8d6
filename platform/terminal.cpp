#include "platform/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/failure.h"

namespace korvanda::platform {
namespace {

// Switches to the alternate screen, turns automatic wrapping off, so that writing the last column
// cannot scroll, and hides the cursor.
constexpr char kEnterSequence[] = "\x1b[?1049h\x1b[?7l\x1b[?25l";
// A macro, so that the compiler can join it to the Kitty prefix as one literal. It also ends a
// synchronized update that may have been cut short, and resets colours and cursor shape.
#define KORVANDA_RESTORE "\x1b[?2026l\x1b[0m\x1b[0 q\x1b[?25h\x1b[?7h\x1b[?1049l"
constexpr char kRestoreSequence[] = KORVANDA_RESTORE;
// Kitty keeps pictures apart from the text: they are deleted on the way out.
constexpr char kKittyRestoreSequence[] = "\x1b_Ga=d,d=A\x1b\\" KORVANDA_RESTORE;
#undef KORVANDA_RESTORE

// Signals are process-wide, so the state their handlers need is too: the
// one terminal taken over, the bytes that hand it back and the flags that
// tell the presenter what happened. Filled before any handler is installed;
// handlers only read it, write() and tcsetattr().
struct SignalShared {
  int in_fd = -1;
  int out_fd = -1;
  termios saved{};
  termios raw{};
  char enter[64] = {};
  std::size_t enter_len = 0;
  char restore[128] = {};
  std::size_t restore_len = 0;
  int wake[2] = {-1, -1};
  volatile sig_atomic_t active = 0;
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t resumed = 0;
};
SignalShared g_signal;

constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kOtherSignals[] = {SIGTSTP, SIGCONT, SIGWINCH};

// The dispositions found at the start, put back at the end.
struct SavedActions {
  struct sigaction fatal[std::size(kFatalSignals)] = {};
  struct sigaction other[std::size(kOtherSignals)] = {};
};
SavedActions g_saved_actions;

void WriteRaw(int fd, const char* p, std::size_t n) {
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

void RestoreFromSignal() {
  if (!g_signal.active) return;
  WriteRaw(g_signal.out_fd, g_signal.restore, g_signal.restore_len);
  tcsetattr(g_signal.in_fd, TCSAFLUSH, &g_signal.saved);
}

void EnterFromSignal() {
  if (!g_signal.active) return;
  tcsetattr(g_signal.in_fd, TCSAFLUSH, &g_signal.raw);
  WriteRaw(g_signal.out_fd, g_signal.enter, g_signal.enter_len);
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
  struct sigaction dfl{};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  struct sigaction mine{};
  sigaction(SIGTSTP, &dfl, &mine);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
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
  struct sigaction sa{};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  sigaction(sig, &sa, nullptr);
}

void InstallAll() {
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
    sigaction(kFatalSignals[i], nullptr, &g_saved_actions.fatal[i]);
    // A signal the user's shell ignores (nohup) stays ignored.
    if (g_saved_actions.fatal[i].sa_handler == SIG_IGN) continue;
    Install(kFatalSignals[i], OnFatalSignal, static_cast<int>(SA_RESETHAND | SA_NODEFER));
  }
  for (std::size_t i = 0; i < std::size(kOtherSignals); ++i) {
    sigaction(kOtherSignals[i], nullptr, &g_saved_actions.other[i]);
  }
  Install(SIGTSTP, OnStop, SA_RESTART);
  Install(SIGCONT, OnContinue, SA_RESTART);
  Install(SIGWINCH, OnResize, SA_RESTART);
}

void UninstallAll() {
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
    sigaction(kFatalSignals[i], &g_saved_actions.fatal[i], nullptr);
  }
  for (std::size_t i = 0; i < std::size(kOtherSignals); ++i) {
    sigaction(kOtherSignals[i], &g_saved_actions.other[i], nullptr);
  }
}

void CopyInto(char* dest, std::size_t cap, std::size_t& len, std::string_view s) {
  len = std::min(s.size(), cap);
  std::copy_n(s.begin(), len, dest);
}

// A time already past gives 0, because poll takes a negative wait as endless; the cap keeps
// distant times within an int.
int MsUntil(std::chrono::steady_clock::time_point t) {
  const auto d = std::chrono::duration_cast<std::chrono::milliseconds>(t - std::chrono::steady_clock::now()).count();
  return d < 0 ? 0 : static_cast<int>(std::min<long long>(d, 1 << 30));
}

}  // namespace

TerminalOptions DetectTerminalOptions() {
  TerminalOptions o;
  o.env = ProcessEnvironment();
  o.depth = DetectColourDepth(o.env, TerminfoColours(o.env("TERM").value_or("")));
  o.graphics = GraphicsFromEnvironment(o.env);
  return o;
}

// writer_ and graphics_ are built from options_, not from the moved-from parameter, so options_
// must be declared before them in the class.
TerminalPresenter::TerminalPresenter(int in_fd, int out_fd, TerminalOptions options)
    : in_fd_(in_fd),
      out_fd_(out_fd),
      options_(std::move(options)),
      writer_(options_.depth),
      graphics_(options_.depth, options_.graphics.value_or(GraphicsProtocol::Symbols), options_.chafa_library) {}

TerminalPresenter::~TerminalPresenter() { Stop(); }

void TerminalPresenter::Start() {
  if (started_) return;
  termios saved{};
  if (tcgetattr(in_fd_, &saved) != 0) throw std::system_error(errno, std::generic_category(), "tcgetattr");
  termios raw = saved;
  // Raw input without echo; Ctrl-C, Ctrl-Z and Ctrl-\ keep their signals.
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;

  const std::string_view restore =
      options_.graphics == GraphicsProtocol::Kitty ? kKittyRestoreSequence : kRestoreSequence;
  g_signal.in_fd = in_fd_;
  g_signal.out_fd = out_fd_;
  g_signal.saved = saved;
  g_signal.raw = raw;
  CopyInto(g_signal.enter, sizeof g_signal.enter, g_signal.enter_len, kEnterSequence);
  CopyInto(g_signal.restore, sizeof g_signal.restore, g_signal.restore_len, restore);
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

  if (tcsetattr(in_fd_, TCSAFLUSH, &raw) != 0) {
    const int e = errno;
    g_signal.active = 0;
    UninstallAll();
    throw std::system_error(e, std::generic_category(), "tcsetattr");
  }
  started_ = true;
  Write(kEnterSequence);
  QueryGeometry();
  if (!options_.graphics) DecideGraphics();
  writer_.Invalidate();
  dirty_ = true;
}

void TerminalPresenter::Stop() {
  if (!started_) return;
  started_ = false;
  // Blocks the signals while the terminal is handed back, so none finds it half done.
  sigset_t all, old;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &old);
  WriteRaw(out_fd_, g_signal.restore, g_signal.restore_len);
  tcsetattr(in_fd_, TCSAFLUSH, &g_signal.saved);
  g_signal.active = 0;
  UninstallAll();
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

void TerminalPresenter::DecideGraphics() {
  // Device attributes: a terminal that draws sixels lists attribute 4.
  Write("\x1b[c");
  const auto until = Clock::now() + std::chrono::milliseconds(options_.query_wait_ms);
  std::string answer;
  bool answered = false;
  while (!answered) {
    const int left = MsUntil(until);
    if (left == 0) break;
    pollfd p{in_fd_, POLLIN, 0};
    if (poll(&p, 1, left) <= 0) continue;
    ReadInput();
    for (const std::string& r : decoder_.TakeReports()) {
      if (!r.empty() && r.front() == '?' && r.back() == 'c') {
        answer = r;
        answered = true;
      }
    }
  }
  const GraphicsProtocol p = GraphicsFromAttributes(options_.env ? options_.env : ProcessEnvironment(), answer);
  graphics_.set_protocol(p);
  if (p == GraphicsProtocol::Kitty) {
    sigset_t all, old;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old);
    CopyInto(g_signal.restore, sizeof g_signal.restore, g_signal.restore_len, kKittyRestoreSequence);
    sigprocmask(SIG_SETMASK, &old, nullptr);
  }
}

void TerminalPresenter::QueryGeometry() {
  winsize ws{};
  // A call that succeeds but reports zero rows or columns counts as no answer.
  if (ioctl(out_fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    term_.rows = ws.ws_row;
    term_.cols = ws.ws_col;
    term_.width_px = ws.ws_xpixel;
    term_.height_px = ws.ws_ypixel;
  } else {
    // A terminal that does not tell its size is taken to be large enough.
    term_ = TermGeometry{};
  }
}

bool TerminalPresenter::TooSmall() const { return term_.rows < 25 || term_.cols < 80; }

void TerminalPresenter::Write(const std::string& bytes) { WriteRaw(out_fd_, bytes.data(), bytes.size()); }

// Treats everything on the screen as lost; dirty_ gets the next Present past its check of the
// serial.
void TerminalPresenter::Redraw() {
  writer_.Invalidate();
  graphics_.Forget();
  notice_shown_ = false;
  picture_shown_ = false;
  dirty_ = true;
}

void TerminalPresenter::TakeSignals() {
  if (g_signal.resized) {
    g_signal.resized = 0;
    QueryGeometry();
    Redraw();
  }
  if (g_signal.resumed) {
    g_signal.resumed = 0;
    QueryGeometry();
    Redraw();
  }
}

void TerminalPresenter::Present() {
  if (!started_) return;
  TakeSignals();
  if (display_ == nullptr) return;
  if (!dirty_ && display_->serial() == presented_serial_) return;
  presented_serial_ = display_->serial();
  dirty_ = false;

  std::string out;
  if (TooSmall()) {
    if (notice_shown_) return;
    notice_shown_ = true;
    writer_.Invalidate();
    graphics_.Forget();
    picture_shown_ = false;
    out += graphics_.ClearSequence();
    out += "\x1b[0m\x1b[2J\x1b[?25l";
    const std::string lines[] = {"Please make the terminal larger:",
                                 "it needs 80 x 25, it has " + std::to_string(term_.cols) + " x " +
                                     std::to_string(term_.rows) + "."};
    int row = 1;
    for (const std::string& line : lines) {
      if (row > term_.rows) break;
      out += "\x1b[" + std::to_string(row++) + ";1H";
      out += line.substr(0, static_cast<std::size_t>(std::max(term_.cols, 0)));
    }
    Write(out);
    return;
  }
  notice_shown_ = false;

  if (display_->graphics() && graphics_.DrawsPixels()) {
    // A picture of another mode may not cover all of the last one.
    if (picture_shown_ && picture_mode_ != display_->mode()) {
      graphics_.Forget();
      picture_shown_ = false;
    }
    const std::string image = graphics_.PixelImage(*display_, term_);
    if (!image.empty() || !picture_shown_) {
      out += "\x1b[?25l";
      if (!picture_shown_) out += "\x1b[0m\x1b[2J";
      picture_mode_ = display_->mode();
      // Kitty keeps every picture it was sent until told to drop it.
      out += graphics_.ClearSequence();
      out += "\x1b[H";
      out += image;
      picture_shown_ = true;
      // The text writer's copy no longer matches the screen.
      writer_.Invalidate();
    }
  } else {
    if (picture_shown_) {
      out += graphics_.ClearSequence();
      graphics_.Forget();
      picture_shown_ = false;
      writer_.Invalidate();
    }
    if (display_->graphics()) {
      writer_.Write(graphics_.SymbolFrame(*display_, SymbolGridFor(*display_, term_)), out);
    } else {
      writer_.Write(TextFrame(*display_), out);
    }
  }
  Write(out);
}

void TerminalPresenter::ReadInput() {
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(in_fd_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The terminal is gone (hang-up, end of input): nobody is left to answer.
      if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) throw ProgramExit{1};
      return;
    }
    std::vector<Key> got;
    decoder_.Feed(std::string_view(buf, static_cast<std::size_t>(n)), got);
    keys_.insert(keys_.end(), got.begin(), got.end());
    if (decoder_.holding()) held_since_ = Clock::now();
    // A short read has emptied the input. A full buffer may have more behind it, so poll looks
    // first, as another read could block.
    if (static_cast<std::size_t>(n) < sizeof buf) return;
    pollfd p{in_fd_, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return;
  }
}

void TerminalPresenter::ExpireHeldInput() {
  if (!decoder_.holding()) return;
  if (Clock::now() - held_since_ < std::chrono::milliseconds(decoder_.TimeoutMs())) return;
  std::vector<Key> got;
  decoder_.Expire(got);
  keys_.insert(keys_.end(), got.begin(), got.end());
}

void TerminalPresenter::Pump(int wait_ms) {
  if (decoder_.holding()) {
    const int left = MsUntil(held_since_ + std::chrono::milliseconds(decoder_.TimeoutMs()));
    wait_ms = wait_ms < 0 ? left : std::min(wait_ms, left);
  }
  pollfd p[2] = {{in_fd_, POLLIN, 0}, {g_signal.wake[0], POLLIN, 0}};
  const int r = poll(p, 2, wait_ms);
  if (r > 0 && (p[1].revents & POLLIN)) {
    // The handlers only wake the wait; their flags say what happened.
    char buf[64];
    while (::read(g_signal.wake[0], buf, sizeof buf) > 0) {
    }
  }
  if (r > 0 && (p[0].revents & (POLLIN | POLLHUP | POLLERR))) ReadInput();
  ExpireHeldInput();
  decoder_.TakeReports();  // answers that came late are of no use now
  Present();
}

// A negative timeout waits without limit, zero looks once, and a positive one sets a deadline that
// wake-ups do not extend.
std::optional<Key> TerminalPresenter::ReadKey(int timeout_ms) {
  Present();
  const auto until = Clock::now() + std::chrono::milliseconds(std::max(timeout_ms, 0));
  for (;;) {
    // Keys wait while the screen cannot be seen.
    if (!keys_.empty() && !TooSmall()) {
      const Key k = keys_.front();
      keys_.pop_front();
      return k;
    }
    if (timeout_ms >= 0 && Clock::now() >= until) {
      // With zero the deadline has passed on the first round, so input not yet read is fetched
      // here; a key found is taken by the next round.
      if (timeout_ms == 0) {
        // One look without waiting.
        Pump(0);
        if (!keys_.empty() && !TooSmall()) continue;
      }
      return std::nullopt;
    }
    Pump(timeout_ms < 0 ? -1 : MsUntil(until));
  }
}

void TerminalPresenter::Delay(int delay_ms) {
  Present();
  // Pump returns early on input or a signal, so it is called until the deadline itself has passed.
  const auto until = Clock::now() + std::chrono::milliseconds(std::max(delay_ms, 0));
  // Keys typed meanwhile are kept for later.
  while (Clock::now() < until) Pump(MsUntil(until));
}

void TerminalPresenter::Bell() {
  // Draws pending changes first, so the bell rings with the screen it belongs to.
  Present();
  Write("\a");
}

DisplayClass TerminalPresenter::display_class() const {
  return options_.depth == ColourDepth::Mono ? DisplayClass::Monochrome : DisplayClass::Colour;
}

}  // namespace korvanda::platform
