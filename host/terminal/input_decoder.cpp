#include "host/terminal/input_decoder.h"

#include <algorithm>

#include "machine/cp437.h"

namespace korvanda::host {
namespace {

constexpr std::uint8_t kEsc = 0x1B;
// A sequence longer than this is no key of any terminal.
constexpr std::size_t kMaxParams = 32;

// ESC [ n ~ (VT220, xterm, Linux console); rxvt ends the same numbers with
// $ ^ @ for Shift, Ctrl and both.
struct NumberedKey {
  int number;
  machine::Key key;
};
constexpr NumberedKey kTildeKeys[] = {
    {1, machine::keys::Home}, {2, machine::keys::Insert}, {3, machine::keys::Delete}, {4, machine::keys::End},
    {5, machine::keys::PgUp}, {6, machine::keys::PgDn},   {7, machine::keys::Home},   {8, machine::keys::End},
    {11, machine::keys::F1},  {12, machine::keys::F2},    {13, machine::keys::F3},    {14, machine::keys::F4},
    {15, machine::keys::F5},  {17, machine::keys::F6},    {18, machine::keys::F7},    {19, machine::keys::F8},
    {20, machine::keys::F9},  {21, machine::keys::F10},   {23, machine::keys::F11},   {24, machine::keys::F12},
};

// ESC [ letter and ESC [ 1 ; mod letter (xterm); rxvt's Shift-arrows in lower case.
struct LetterKey {
  char final_byte;
  machine::Key key;
};
constexpr LetterKey kCsiLetterKeys[] = {
    {'A', machine::keys::Up},   {'B', machine::keys::Down},  {'C', machine::keys::Right},    {'D', machine::keys::Left},
    {'H', machine::keys::Home}, {'F', machine::keys::End},   {'P', machine::keys::F1},       {'Q', machine::keys::F2},
    {'R', machine::keys::F3},   {'S', machine::keys::F4},    {'Z', machine::keys::ShiftTab}, {'a', machine::keys::Up},
    {'b', machine::keys::Down}, {'c', machine::keys::Right}, {'d', machine::keys::Left},
};

// ESC O letter: application cursor keys, VT100 PF1-PF4, the application
// keypad, rxvt's Ctrl-arrows.
constexpr LetterKey kSs3Keys[] = {
    {'A', machine::keys::Up},        {'B', machine::keys::Down},      {'C', machine::keys::Right},
    {'D', machine::keys::Left},      {'H', machine::keys::Home},      {'F', machine::keys::End},
    {'P', machine::keys::F1},        {'Q', machine::keys::F2},        {'R', machine::keys::F3},
    {'S', machine::keys::F4},        {'a', machine::keys::Up},        {'b', machine::keys::Down},
    {'c', machine::keys::Right},     {'d', machine::keys::Left},      {'M', machine::keys::Enter},
    {'p', machine::keys::Char('0')}, {'q', machine::keys::Char('1')}, {'r', machine::keys::Char('2')},
    {'s', machine::keys::Char('3')}, {'t', machine::keys::Char('4')}, {'u', machine::keys::Char('5')},
    {'v', machine::keys::Char('6')}, {'w', machine::keys::Char('7')}, {'x', machine::keys::Char('8')},
    {'y', machine::keys::Char('9')}, {'j', machine::keys::Char('*')}, {'k', machine::keys::Char('+')},
    {'l', machine::keys::Char(',')}, {'m', machine::keys::Char('-')}, {'n', machine::keys::Char('.')},
    {'o', machine::keys::Char('/')}, {'X', machine::keys::Char('=')},
};

// ESC [ [ letter: the Linux console's F1-F5.
constexpr LetterKey kLinuxFnKeys[] = {
    {'A', machine::keys::F1}, {'B', machine::keys::F2}, {'C', machine::keys::F3},
    {'D', machine::keys::F4}, {'E', machine::keys::F5},
};

template <std::size_t N>
const machine::Key* FindLetter(const LetterKey (&table)[N], std::uint8_t final_byte) {
  for (const LetterKey& k : table) {
    if (static_cast<std::uint8_t>(k.final_byte) == final_byte) return &k.key;
  }
  return nullptr;
}

// The numbers of "n;m;..." (an empty field counts as absent: -1); false when
// the text holds anything but digits and separators.
bool ParseNumbers(const std::string& params, std::vector<int>& numbers) {
  numbers.clear();
  int current = -1;
  for (char c : params) {
    if (c >= '0' && c <= '9') {
      current = std::min((current < 0 ? 0 : current) * 10 + (c - '0'), 100000);
    } else if (c == ';' || c == ':') {
      numbers.push_back(current);
      current = -1;
    } else {
      return false;
    }
  }
  numbers.push_back(current);
  return true;
}

bool IsFinalByte(std::uint8_t b) { return b >= 0x40 && b <= 0x7E; }
bool IsParamOrIntermediate(std::uint8_t b) { return b >= 0x20 && b <= 0x3F; }

}  // namespace

void InputDecoder::Feed(std::string_view bytes, std::vector<machine::Key>& out) {
  for (char c : bytes) Byte(static_cast<std::uint8_t>(c), out);
}

int InputDecoder::TimeoutMs() const {
  switch (state_) {
    case State::Ground: return -1;
    case State::Escape: return kLoneEscTimeoutMs;
    default: return kSequenceTimeoutMs;
  }
}

void InputDecoder::Expire(std::vector<machine::Key>& out) {
  if (state_ == State::Escape) out.push_back(machine::keys::Esc);
  state_ = State::Ground;
  params_.clear();
  in_osc_ = false;
  broken_ = false;
  utf8_.Reset();
}

std::vector<std::string> InputDecoder::TakeReports() {
  std::vector<std::string> r;
  r.swap(reports_);
  return r;
}

void InputDecoder::Byte(std::uint8_t b, std::vector<machine::Key>& out) {
  switch (state_) {
    case State::Ground: Ground(b, out); return;
    case State::Escape: AfterEscape(b, out); return;
    case State::Csi: InCsi(b, out); return;
    case State::LinuxFn: InLinuxFn(b, out); return;
    case State::Ss3: InSs3(b, out); return;
    case State::String: InString(b); return;
    case State::StringEsc: InStringEsc(b, out); return;
    case State::Utf8: InUtf8(b, out); return;
  }
}

void InputDecoder::AfterEscape(std::uint8_t b, std::vector<machine::Key>& out) {
  if (b == '[') {
    state_ = State::Csi;
  } else if (b == 'O') {
    state_ = State::Ss3;
  } else if (b == 'P' || b == ']' || b == '_' || b == '^' || b == 'X') {
    state_ = State::String;
    in_osc_ = b == ']';
    params_.clear();
  } else if (b == kEsc) {
    // Esc pressed twice: the first one is a key of its own.
    out.push_back(machine::keys::Esc);
  } else {
    // Alt with a key, or a sequence this decoder does not know: dropped.
    state_ = State::Ground;
  }
}

void InputDecoder::InCsi(std::uint8_t b, std::vector<machine::Key>& out) {
  if (b == '[' && params_.empty()) {
    state_ = State::LinuxFn;
  } else if (b == '$' && !params_.empty() && params_[0] >= '0' && params_[0] <= '9') {
    FinishCsi(b, out);  // rxvt's Shift form ends in $
  } else if (IsParamOrIntermediate(b)) {
    if (params_.size() < kMaxParams) {
      params_.push_back(static_cast<char>(b));
    } else {
      broken_ = true;
    }
  } else if (IsFinalByte(b)) {
    FinishCsi(b, out);
  } else {
    // A control byte breaks the sequence off; the byte itself counts.
    state_ = State::Ground;
    params_.clear();
    broken_ = false;
    Ground(b, out);
  }
}

void InputDecoder::InLinuxFn(std::uint8_t b, std::vector<machine::Key>& out) {
  state_ = State::Ground;
  if (const machine::Key* k = FindLetter(kLinuxFnKeys, b)) {
    out.push_back(*k);
  } else if (b < 0x20 || b == 0x7F) {
    Ground(b, out);
  }
}

void InputDecoder::InSs3(std::uint8_t b, std::vector<machine::Key>& out) {
  if ((b >= '0' && b <= '9') || b == ';') {
    // xterm's old modifier form ESC O 5 A
    if (params_.size() < kMaxParams) params_.push_back(static_cast<char>(b));
  } else if (IsFinalByte(b)) {
    FinishSs3(b, out);
  } else {
    state_ = State::Ground;
    params_.clear();
    Ground(b, out);
  }
}

void InputDecoder::InString(std::uint8_t b) {
  if (b == kEsc) {
    state_ = State::StringEsc;
  } else if (b == 0x07) {
    state_ = State::Ground;  // OSC ends at BEL too
    FinishString();
  } else if (in_osc_ && params_.size() < kMaxParams * 2) {
    params_.push_back(static_cast<char>(b));
  }
}

void InputDecoder::FinishString() {
  if (in_osc_) reports_.push_back("]" + params_);
  in_osc_ = false;
  params_.clear();
}

void InputDecoder::InStringEsc(std::uint8_t b, std::vector<machine::Key>& out) {
  // ESC \ ends the string; any other ESC starts a new sequence.
  if (b == '\\') {
    state_ = State::Ground;
    FinishString();
  } else {
    in_osc_ = false;
    params_.clear();
    state_ = State::Escape;
    AfterEscape(b, out);
  }
}

void InputDecoder::InUtf8(std::uint8_t b, std::vector<machine::Key>& out) {
  if (!utf8_.Continues(b)) {
    // A broken character is dropped; the byte that broke it counts.
    state_ = State::Ground;
    utf8_.Reset();
    Ground(b, out);
    return;
  }
  if (const std::optional<char32_t> cp = utf8_.Feed(b)) {
    const int ch = machine::UnicodeToCp437(*cp);
    if (ch > 0) out.push_back(machine::Key{static_cast<std::uint8_t>(ch), 0});
  }
  if (!utf8_.pending()) state_ = State::Ground;
}

void InputDecoder::Ground(std::uint8_t b, std::vector<machine::Key>& out) {
  const bool after_cr = after_cr_;
  after_cr_ = false;
  if (b == kEsc) {
    state_ = State::Escape;
    params_.clear();
    broken_ = false;
    return;
  }
  if (b == '\r') {
    after_cr_ = true;
    out.push_back(machine::keys::Enter);
    return;
  }
  if (b == '\n') {
    if (!after_cr) out.push_back(machine::keys::Enter);
    return;
  }
  if (b == 0x7F || b == 0x08) {
    out.push_back(machine::keys::Backspace);
    return;
  }
  if (b == 0) return;  // Ctrl-Space: no key of the PC's
  if (b < 0x80) {
    out.push_back(machine::Key{b, 0});  // ASCII and the Ctrl-letters as DOS reads them
    return;
  }
  // UTF-8 lead bytes; stray continuation bytes and invalid leads are dropped.
  utf8_.Feed(b);
  if (utf8_.pending()) state_ = State::Utf8;
}

void InputDecoder::FinishCsi(std::uint8_t final_byte, std::vector<machine::Key>& out) {
  state_ = State::Ground;
  const std::string params = std::move(params_);
  params_.clear();
  if (broken_) {
    broken_ = false;
    return;
  }
  // Answers to queries: private markers or the window report.
  if (!params.empty() && (params[0] == '?' || params[0] == '>' || params[0] == '=')) {
    reports_.push_back(params + static_cast<char>(final_byte));
    return;
  }
  if (final_byte == 't') {
    reports_.push_back(params + static_cast<char>(final_byte));
    return;
  }
  std::vector<int> n;
  if (!ParseNumbers(params, n)) return;
  if (final_byte == '~' || final_byte == '$' || final_byte == '^' || final_byte == '@') {
    if (n.size() > 2) return;
    for (const NumberedKey& k : kTildeKeys) {
      if (k.number == n[0]) {
        out.push_back(k.key);
        return;
      }
    }
    return;
  }
  // Letter forms carry no number, or 1 followed by the modifier.
  if (n.size() > 2 || (n[0] != -1 && n[0] != 1)) return;
  if (const machine::Key* k = FindLetter(kCsiLetterKeys, final_byte)) out.push_back(*k);
}

void InputDecoder::FinishSs3(std::uint8_t final_byte, std::vector<machine::Key>& out) {
  state_ = State::Ground;
  params_.clear();
  if (const machine::Key* k = FindLetter(kSs3Keys, final_byte)) out.push_back(*k);
}

}  // namespace korvanda::host
