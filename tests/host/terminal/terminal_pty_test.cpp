// The terminal presenter on a real pseudo-terminal: a child process runs it,
// the test reads what it writes and checks the terminal it leaves behind.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "machine/display.h"
#include "host/terminal/terminal.h"
#include "tests/support/pty.h"

namespace korvanda::host {
namespace {

using testing::Has;

// The child: a text screen with HELLO, shown until 'q'; 'a' changes one
// cell, 'g' switches to a graphics mode. With ask_graphics the terminal is
// asked how it draws pixels; chafa_library replaces the system's libchafa.
// depth: the colours terminfo gave; with 16 the terminal is asked for 256.
[[noreturn]] void RunChild(bool ask_graphics, const char* chafa_library, ColourDepth depth) {
  machine::Display display;
  const std::string hello = "HELLO";
  for (std::size_t i = 0; i < hello.size(); ++i) {
    display.set_cell(1, 1 + static_cast<int>(i),
                     machine::Cell{static_cast<std::uint8_t>(hello[i]), machine::MakeAttr(14, 6)});
  }
  TerminalOptions options;
  options.depth = depth;
  options.ask_256 = depth == ColourDepth::Ansi16;
  if (!ask_graphics) options.graphics = GraphicsProtocol::Symbols;
  options.query_wait_ms = 1500;  // the test answers in its own time
  options.chafa_library = chafa_library;
  options.env = [](std::string_view name) -> std::optional<std::string> {
    if (name == "TERM") return std::string("xterm");
    return std::nullopt;
  };
  TerminalPresenter presenter(STDIN_FILENO, STDOUT_FILENO, options);
  presenter.Attach(display);
  presenter.Start();
  int shown_keys = 0;
  for (;;) {
    const std::optional<machine::Key> k = presenter.ReadKey(-1);
    if (!k) continue;
    if (k->ch == 'a') display.set_cell(5, 5, machine::Cell{'X', machine::MakeAttr(15, 1)});
    if (k->ch == 27 || k->ch == 0) {
      // Shows which key came, as "key=27.0" or "key=0.72", each on a row of its own.
      const std::string text = "key=" + std::to_string(k->ch) + "." + std::to_string(k->scan);
      for (std::size_t i = 0; i < text.size(); ++i) {
        display.set_cell(10 + shown_keys, 1 + static_cast<int>(i),
                         machine::Cell{static_cast<std::uint8_t>(text[i]), 0x07});
      }
      shown_keys = (shown_keys + 1) % 10;
    }
    if (k->ch == 'g') {
      display.SetMode(machine::VideoMode::Graphics640x200x16);
      for (int x = 0; x < 640; ++x) display.set_pixel(x, 100, 14);
    }
    if (k->ch == 'q') break;
  }
  presenter.Stop();
  _exit(0);
}

class PtyChild {
 public:
  explicit PtyChild(bool ask_graphics = false, const char* chafa_library = nullptr,
                    ColourDepth depth = ColourDepth::TrueColour) {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    ws.ws_xpixel = 800;
    ws.ws_ypixel = 500;
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) RunChild(ask_graphics, chafa_library, depth);
  }
  ~PtyChild() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  bool ok() const { return pid_ > 0; }

  // Everything written until the child has been quiet for quiet_ms, once
  // it has begun (waiting first_ms for it to begin: a loaded machine is slow).
  std::string ReadQuiet(int quiet_ms = 300, int first_ms = 5000) {
    std::string got;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < give_up) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, got.empty() ? first_ms : quiet_ms) <= 0) break;
      char buf[4096];
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
  }
  void Send(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    return status;
  }
  pid_t pid() const { return pid_; }
  int master() const { return master_; }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
};

TEST(TerminalOnPty, DrawsOnlyChangesAndHandsTheTerminalBackOnSigterm) {
  PtyChild child;
  if (!child.ok()) GTEST_SKIP() << "no pseudo-terminal here";
  const std::string start = child.ReadQuiet();
  EXPECT_TRUE(Has(start, "\x1b[?1049h")) << "alternate screen";
  EXPECT_TRUE(Has(start, "\x1b[0;38;2;255;255;85;48;2;170;85;0mHELLO"));
  termios raw{};
  ASSERT_EQ(tcgetattr(child.master(), &raw), 0);
  EXPECT_EQ(raw.c_lflag & (ECHO | ICANON), 0u) << "raw mode while running";

  child.Send("a");
  const std::string diff = child.ReadQuiet();
  EXPECT_TRUE(Has(diff, "\x1b[5;5H")) << diff;
  EXPECT_TRUE(Has(diff, "X"));
  EXPECT_FALSE(Has(diff, "HELLO"));
  EXPECT_FALSE(Has(diff, "\x1b[2J"));
  EXPECT_LT(diff.size(), 100u);

  child.Send("5");  // a key nobody uses: nothing changes, nothing is sent
  EXPECT_EQ(child.ReadQuiet(300, 300), "");

  kill(child.pid(), SIGTERM);
  const std::string end = child.ReadQuiet();
  EXPECT_TRUE(Has(end, "\x1b[?1049l")) << "leaves the alternate screen";
  EXPECT_TRUE(Has(end, "\x1b[?25h")) << "cursor shown";
  const int status = child.Wait();
  EXPECT_TRUE(WIFSIGNALED(status));
  if (WIFSIGNALED(status)) {
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
  }
  termios after{};
  ASSERT_EQ(tcgetattr(child.master(), &after), 0);
  EXPECT_NE(after.c_lflag & ECHO, 0u);
  EXPECT_NE(after.c_lflag & ICANON, 0u);
  EXPECT_NE(after.c_iflag & ICRNL, 0u);
}

TEST(TerminalOnPty, SuspendRestoresAndResumeRedrawsEverything) {
  PtyChild child;
  if (!child.ok()) GTEST_SKIP() << "no pseudo-terminal here";
  child.ReadQuiet();
  // The child leads its own session, so the stop itself is discarded by the
  // kernel; what matters is the hand-back before it and the redraw after.
  kill(child.pid(), SIGTSTP);
  const std::string out = child.ReadQuiet();
  const std::size_t restored = out.find("\x1b[?1049l");
  const std::size_t entered = out.find("\x1b[?1049h", restored == std::string::npos ? 0 : restored);
  ASSERT_NE(restored, std::string::npos) << out;
  ASSERT_NE(entered, std::string::npos) << out;
  EXPECT_TRUE(Has(out.substr(entered), "HELLO")) << "drawn anew";
  termios raw{};
  ASSERT_EQ(tcgetattr(child.master(), &raw), 0);
  EXPECT_EQ(raw.c_lflag & ECHO, 0u) << "raw again";

  child.Send("q");
  const std::string end = child.ReadQuiet();
  EXPECT_TRUE(Has(end, "\x1b[?1049l"));
  const int status = child.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(TerminalOnPty, ASmallTerminalShowsANoticeAndHoldsKeys) {
  PtyChild child;
  if (!child.ok()) GTEST_SKIP() << "no pseudo-terminal here";
  child.ReadQuiet();
  winsize small{};
  small.ws_row = 20;
  small.ws_col = 60;
  ASSERT_EQ(ioctl(child.master(), TIOCSWINSZ, &small), 0);  // the kernel sends SIGWINCH
  const std::string notice = child.ReadQuiet();
  EXPECT_TRUE(Has(notice, "80 x 25")) << notice;
  child.Send("a");
  EXPECT_FALSE(Has(child.ReadQuiet(300, 300), "X")) << "the key waits while nothing can be seen";
  winsize big{};
  big.ws_row = 30;
  big.ws_col = 100;
  ASSERT_EQ(ioctl(child.master(), TIOCSWINSZ, &big), 0);
  const std::string back = child.ReadQuiet();
  EXPECT_TRUE(Has(back, "HELLO"));
  EXPECT_TRUE(Has(back, "X"));
  child.Send("q");
  child.ReadQuiet();
  EXPECT_TRUE(WIFEXITED(child.Wait()));
}

// Timing as a terminal delivers it: a lone Esc after its short wait, a
// sequence split over two writes, and a broken sequence that is dropped.
TEST(TerminalOnPty, EscapeTimingOnARealTerminal) {
  PtyChild child;
  if (!child.ok()) GTEST_SKIP() << "no pseudo-terminal here";
  child.ReadQuiet();
  child.Send("\x1b");
  const std::string esc = child.ReadQuiet();
  EXPECT_TRUE(Has(esc, "key=27.0")) << esc;
  child.Send("\x1b[");
  usleep(15000);
  child.Send("A");
  EXPECT_TRUE(Has(child.ReadQuiet(), "key=0.72"));
  child.Send("\x1b[99~a");  // dropped whole; the a after it still counts
  const std::string after = child.ReadQuiet();
  EXPECT_FALSE(Has(after, "key=")) << after;
  EXPECT_TRUE(Has(after, "X"));
  child.Send("\x1bOP");
  EXPECT_TRUE(Has(child.ReadQuiet(), "key=0.59"));
  child.Send("q");
  child.ReadQuiet();
  EXPECT_TRUE(WIFEXITED(child.Wait()));
}

// The terminal is asked for its attributes once; an answer listing sixels
// gets pictures, silence gets symbols, and the answer never becomes keys.
TEST(TerminalOnPty, GraphicsFollowTheTerminalsAnswer) {
  for (const bool answers : {true, false}) {
    PtyChild child(true);
    if (!child.ok()) GTEST_SKIP() << "no pseudo-terminal here";
    const std::string start = child.ReadQuiet(answers ? 50 : 2000);
    EXPECT_TRUE(Has(start, "\x1b[c")) << "device attributes asked";
    if (answers) child.Send("\x1b[?62;4;22c");
    child.ReadQuiet(300, answers ? 5000 : 300);  // the first frame
    child.Send("g");
    const std::string picture = child.ReadQuiet();
    EXPECT_EQ(Has(picture, "\x1bP"), answers) << "sixels only where the terminal has them";
    EXPECT_EQ(Has(picture, "\u2580") || Has(picture, "\u2584") || Has(picture, "\u2588"), !answers)
        << "block symbols otherwise";
    child.Send("q");
    child.ReadQuiet();
    const int status = child.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
}

// A terminal that draws sixels, but no libchafa: the sixels need none.
TEST(TerminalOnPty, WithoutChafaSixelsStillShow) {
  PtyChild child(true, "libchafa-absent.so.0");
  if (!child.ok()) GTEST_SKIP() << "no pseudo-terminal here";
  child.ReadQuiet(50);
  child.Send("\x1b[?62;4;22c");
  child.ReadQuiet();
  child.Send("g");
  EXPECT_TRUE(Has(child.ReadQuiet(), "\x1bP")) << "sixels without chafa";
  child.Send("q");
  child.ReadQuiet();
  const int status = child.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A terminal of 16 colours by terminfo that tells its palette: it gets 256
// colours and the PC's 16, and its own palette back on every way out.
TEST(TerminalOnPty, ThePcPaletteWhereTheTerminalTellsItsOwn) {
  struct Case {
    const char* how;
    bool answers;
  };
  const Case cases[] = {{"quit", true}, {"SIGTERM", true}, {"SIGHUP", true}, {"quit", false}};
  for (const Case& c : cases) {
    PtyChild child(false, nullptr, ColourDepth::Ansi16);
    if (!child.ok()) GTEST_SKIP() << "no pseudo-terminal here";
    const std::string start = child.ReadQuiet(c.answers ? 50 : 2000);
    EXPECT_TRUE(Has(start, "\x1b]4;255;?")) << c.how;
    if (c.answers) child.Send("\x1b]4;1;rgb:cdcd/0000/0000\x1b\\\x1b]4;255;rgb:eeee/eeee/eeee\x07\x1b[?62;22c");
    const std::string first = child.ReadQuiet(300, c.answers ? 5000 : 300);
    // Red is ANSI 1, the PC's colour 4; brown is ANSI 3.
    EXPECT_EQ(Has(first, "\x1b]4;0;rgb:00/00/00;1;rgb:aa/00/00;2;rgb:00/aa/00;3;rgb:aa/55/00;"), c.answers) << c.how;
    // HELLO is yellow on brown: as the PC's numbers in 256 colours.
    EXPECT_EQ(Has(first, "38;5;11;48;5;3m"), c.answers) << c.how << ": " << first;
    if (std::string(c.how) == "quit") child.Send("q");
    if (std::string(c.how) == "SIGTERM") kill(child.pid(), SIGTERM);
    if (std::string(c.how) == "SIGHUP") kill(child.pid(), SIGHUP);
    const std::string end = child.ReadQuiet();
    EXPECT_EQ(Has(end, "\x1b]104\x1b\\"), c.answers) << c.how;
    EXPECT_TRUE(Has(end, "\x1b[?1049l")) << c.how;
    child.Wait();
  }
}

}  // namespace
}  // namespace korvanda::host
