#include "host/terminal/terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <vector>

#include "machine/failure.h"
#include "host/terminal/signals.h"

namespace korvanda::host {
namespace {

namespace signals = terminal_signals;

constexpr char kEnterSequence[] = "\x1b[?1049h\x1b[?7l\x1b[?25l";
constexpr char kRestoreSequence[] = "\x1b[?2026l\x1b[0m\x1b[0 q\x1b[?25h\x1b[?7h\x1b[?1049l";
// Kitty keeps pictures apart from the text: they are deleted on the way out.
constexpr char kKittyDeleteAll[] = "\x1b_Ga=d,d=A\x1b\\";
// The terminal's own palette back.
constexpr char kPaletteReset[] = "\x1b]104\x1b\\";

// The 16 PC colours into the terminal's palette, in ANSI order.
std::string PcPaletteSequence() {
  static const char kHex[] = "0123456789abcdef";
  std::string out = "\x1b]4";
  for (int ansi = 0; ansi < 16; ++ansi) {
    // ANSI numbers red-green-blue, the PC blue-green-red.
    const int pc = (ansi & 8) | ((ansi & 1) << 2) | (ansi & 2) | ((ansi & 4) >> 2);
    const machine::Rgb c = machine::VgaTextColours()[static_cast<std::size_t>(pc)];
    out += ";" + std::to_string(ansi) + ";rgb:";
    const std::uint8_t parts[] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) {
      if (i > 0) out += '/';
      out += kHex[parts[i] >> 4];
      out += kHex[parts[i] & 15];
    }
  }
  return out + "\x1b\\";
}

int MsUntil(std::chrono::steady_clock::time_point t) {
  const auto d = std::chrono::duration_cast<std::chrono::milliseconds>(t - std::chrono::steady_clock::now()).count();
  return d < 0 ? 0 : static_cast<int>(std::min<long long>(d, 1 << 30));
}

}  // namespace

TerminalOptions DetectTerminalOptions() {
  TerminalOptions o;
  o.env = ProcessEnvironment();
  const TerminfoFacts facts = Terminfo(o.env("TERM").value_or(""));
  o.depth = DetectColourDepth(o.env, facts.colours);
  o.ask_256 = o.depth == ColourDepth::Ansi16 && !o.env("KORVANDA_COLORS");
  o.coloured_underline = ColouredUnderlines(o.env, facts);
  o.graphics = GraphicsFromEnvironment(o.env);
  return o;
}

TerminalPresenter::TerminalPresenter(int in_fd, int out_fd, TerminalOptions options)
    : in_fd_(in_fd),
      out_fd_(out_fd),
      options_(std::move(options)),
      writer_(options_.depth, options_.coloured_underline),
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

  enter_ = kEnterSequence;
  pc_palette_ = false;
  restore_ = RestoreBytes();
  signals::Arm(signals::TakenTerminal{in_fd_, out_fd_, saved, raw, enter_, restore_});

  if (tcsetattr(in_fd_, TCSAFLUSH, &raw) != 0) {
    const int e = errno;
    signals::Disarm();
    throw std::system_error(e, std::generic_category(), "tcsetattr");
  }
  started_ = true;
  Write(kEnterSequence);
  QueryGeometry();
  AskTerminal();
  writer_.Invalidate();
  dirty_ = true;
}

void TerminalPresenter::Stop() {
  if (!started_) return;
  started_ = false;
  signals::HandBack();
}

std::string TerminalPresenter::RestoreBytes() const {
  std::string out;
  if (graphics_.protocol() == GraphicsProtocol::Kitty) out += kKittyDeleteAll;
  if (pc_palette_) out += kPaletteReset;
  return out + kRestoreSequence;
}

void TerminalPresenter::AskTerminal() {
  const ColourDepth depth = options_.depth;
  const bool palette = depth == ColourDepth::Ansi16 || depth == ColourDepth::Xterm256;
  std::string ask;
  // A palette entry: a terminal that tells it lets a program set it.
  if (palette) ask += "\x1b]4;1;?\x1b\\";
  if (palette && options_.ask_256) ask += "\x1b]4;255;?\x1b\\";
  // Whether sixel scrolling can be turned off (DECRQM of mode 80) is not
  // asked: xterm, which has the mode, drops a picture's last bands at the
  // screen's foot, so the last row goes out as text there instead.
  if (ask.empty() && options_.graphics) return;
  // Device attributes last: a terminal that draws sixels lists attribute
  // 4, and as terminals answer in order, its answer ends the wait.
  Write(ask + "\x1b[c");
  const auto until = Clock::now() + std::chrono::milliseconds(options_.query_wait_ms);
  std::string attributes;
  bool answered = false, has_palette = false, has_256 = false;
  while (!answered) {
    const int left = MsUntil(until);
    if (left == 0) break;
    pollfd p{in_fd_, POLLIN, 0};
    if (poll(&p, 1, left) <= 0) continue;
    ReadInput();
    for (const std::string& r : decoder_.TakeReports()) {
      has_palette = has_palette || AnswersPalette(r, 1) || AnswersPalette(r, 255);
      has_256 = has_256 || AnswersPalette(r, 255);
      if (!r.empty() && r.front() == '?' && r.back() == 'c') {
        attributes = r;
        answered = true;
      }
    }
  }
  if (!options_.graphics) {
    graphics_.set_protocol(GraphicsFromAttributes(options_.env ? options_.env : ProcessEnvironment(), attributes));
  }
  if (has_256 && options_.ask_256) {
    options_.depth = ColourDepth::Xterm256;
    writer_ = FrameWriter(options_.depth, options_.coloured_underline);
    graphics_.set_depth(options_.depth);
  }
  if (palette && has_palette) {
    pc_palette_ = true;
    writer_.set_pc_palette(true);
    const std::string set = PcPaletteSequence();
    enter_ = kEnterSequence + set;
    signals::SetEnter(enter_);
    Write(set);
  }
  restore_ = RestoreBytes();
  signals::SetRestore(restore_);
}

void TerminalPresenter::QueryGeometry() {
  winsize ws{};
  // Either side of the terminal tells its size (the output may be a copy).
  if ((ioctl(out_fd_, TIOCGWINSZ, &ws) == 0 || ioctl(in_fd_, TIOCGWINSZ, &ws) == 0) && ws.ws_row > 0 && ws.ws_col > 0) {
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

void TerminalPresenter::Write(const std::string& bytes) { signals::WriteFully(out_fd_, bytes.data(), bytes.size()); }

void TerminalPresenter::Redraw() {
  writer_.Invalidate();
  graphics_.Forget();
  notice_shown_ = false;
  picture_shown_ = false;
  dirty_ = true;
}

void TerminalPresenter::TakeSignals() {
  const bool resized = signals::TakeResized();
  const bool resumed = signals::TakeResumed();
  if (resized || resumed) {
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
    const std::string lines[] = {
        "Please make the terminal larger:",
        "it needs 80 x 25, it has " + std::to_string(term_.cols) + " x " + std::to_string(term_.rows) + "."};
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
      if (!picture_shown_) {
        // Round the picture: the screen's border colour.
        out += "\x1b[0m\x1b[" + writer_.ColourParams(display_->DacColour(0), 48) + "m\x1b[2J\x1b[0m";
      }
      picture_mode_ = display_->mode();
      // Kitty keeps every picture it was sent until told to drop it.
      out += graphics_.ClearSequence();
      out += image;
      if (!image.empty() && graphics_.plan().last_row_as_text) {
        writer_.WriteRow(graphics_.SymbolFrame(*display_, TermGeometry{term_.rows, term_.cols, 0, 0}), term_.rows, out);
      }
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
      writer_.Write(graphics_.SymbolFrame(*display_, term_), out);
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
      if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) throw machine::ProgramExit{1};
      return;
    }
    std::vector<machine::Key> got;
    decoder_.Feed(std::string_view(buf, static_cast<std::size_t>(n)), got);
    keys_.insert(keys_.end(), got.begin(), got.end());
    if (decoder_.holding()) held_since_ = Clock::now();
    if (static_cast<std::size_t>(n) < sizeof buf) return;
    pollfd p{in_fd_, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return;
  }
}

void TerminalPresenter::ExpireHeldInput() {
  if (!decoder_.holding()) return;
  if (Clock::now() - held_since_ < std::chrono::milliseconds(decoder_.TimeoutMs())) return;
  std::vector<machine::Key> got;
  decoder_.Expire(got);
  keys_.insert(keys_.end(), got.begin(), got.end());
}

void TerminalPresenter::Pump(int wait_ms) {
  if (decoder_.holding()) {
    const int left = MsUntil(held_since_ + std::chrono::milliseconds(decoder_.TimeoutMs()));
    wait_ms = wait_ms < 0 ? left : std::min(wait_ms, left);
  }
  pollfd p[2] = {{in_fd_, POLLIN, 0}, {signals::WakeFd(), POLLIN, 0}};
  const int r = poll(p, 2, wait_ms);
  // The handlers only wake the wait; their flags say what happened.
  if (r > 0 && (p[1].revents & POLLIN)) signals::DrainWake();
  if (r > 0 && (p[0].revents & (POLLIN | POLLHUP | POLLERR))) ReadInput();
  ExpireHeldInput();
  decoder_.TakeReports();  // answers that came late are of no use now
  Present();
}

std::optional<machine::Key> TerminalPresenter::ReadKey(int timeout_ms) {
  Present();
  const auto until = Clock::now() + std::chrono::milliseconds(std::max(timeout_ms, 0));
  for (;;) {
    // Keys wait while the screen cannot be seen.
    if (!keys_.empty() && !TooSmall()) {
      const machine::Key k = keys_.front();
      keys_.pop_front();
      return k;
    }
    if (timeout_ms >= 0 && Clock::now() >= until) {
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
  const auto until = Clock::now() + std::chrono::milliseconds(std::max(delay_ms, 0));
  // Keys typed meanwhile are kept for later.
  while (Clock::now() < until) Pump(MsUntil(until));
}

void TerminalPresenter::Bell() {
  Present();
  Write("\a");
}

machine::DisplayClass TerminalPresenter::display_class() const {
  return options_.depth == ColourDepth::Mono ? machine::DisplayClass::Monochrome : machine::DisplayClass::Colour;
}

}  // namespace korvanda::host
