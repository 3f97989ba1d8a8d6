#include "host/terminal/input_decoder.h"

#include <algorithm>

#include "machine/cp437.h"

namespace korvanda::platform {
namespace {

constexpr std::uint8_t kEsc = 0x1B;
// A sequence longer than this is no key of any terminal.
constexpr std::size_t kMaxParams = 32;

// ESC [ n ~ (VT220, xterm, Linux console); rxvt ends the same numbers with
// $ ^ @ for Shift, Ctrl and both.
struct NumberedKey {
  int number;
  Key key;
};
constexpr NumberedKey kTildeKeys[] = {
    {1, keys::Home}, {2, keys::Insert}, {3, keys::Delete}, {4, keys::End},  {5, keys::PgUp},
    {6, keys::PgDn}, {7, keys::Home},   {8, keys::End},    {11, keys::F1},  {12, keys::F2},
    {13, keys::F3},  {14, keys::F4},    {15, keys::F5},    {17, keys::F6},  {18, keys::F7},
    {19, keys::F8},  {20, keys::F9},    {21, keys::F10},   {23, keys::F11}, {24, keys::F12},
};

// ESC [ letter and ESC [ 1 ; mod letter (xterm); rxvt's Shift-arrows in lower case.
struct LetterKey {
  char final_byte;
  Key key;
};
constexpr LetterKey kCsiLetterKeys[] = {
    {'A', keys::Up},       {'B', keys::Down}, {'C', keys::Right}, {'D', keys::Left},  {'H', keys::Home},
    {'F', keys::End},      {'P', keys::F1},   {'Q', keys::F2},    {'R', keys::F3},    {'S', keys::F4},
    {'Z', keys::ShiftTab}, {'a', keys::Up},   {'b', keys::Down},  {'c', keys::Right}, {'d', keys::Left},
};

// ESC O letter: application cursor keys, VT100 PF1-PF4, the application
// keypad, rxvt's Ctrl-arrows.
constexpr LetterKey kSs3Keys[] = {
    {'A', keys::Up},        {'B', keys::Down},      {'C', keys::Right},     {'D', keys::Left},
    {'H', keys::Home},      {'F', keys::End},       {'P', keys::F1},        {'Q', keys::F2},
    {'R', keys::F3},        {'S', keys::F4},        {'a', keys::Up},        {'b', keys::Down},
    {'c', keys::Right},     {'d', keys::Left},      {'M', keys::Enter},     {'p', keys::Char('0')},
    {'q', keys::Char('1')}, {'r', keys::Char('2')}, {'s', keys::Char('3')}, {'t', keys::Char('4')},
    {'u', keys::Char('5')}, {'v', keys::Char('6')}, {'w', keys::Char('7')}, {'x', keys::Char('8')},
    {'y', keys::Char('9')}, {'j', keys::Char('*')}, {'k', keys::Char('+')}, {'l', keys::Char(',')},
    {'m', keys::Char('-')}, {'n', keys::Char('.')}, {'o', keys::Char('/')}, {'X', keys::Char('=')},
};

// ESC [ [ letter: the Linux console's F1-F5.
constexpr LetterKey kLinuxFnKeys[] = {
    {'A', keys::F1}, {'B', keys::F2}, {'C', keys::F3}, {'D', keys::F4}, {'E', keys::F5},
};

template <std::size_t N>
const Key* FindLetter(const LetterKey (&table)[N], std::uint8_t final_byte) {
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

void InputDecoder::Feed(std::string_view bytes, std::vector<Key>& out) {
  for (char c : bytes) Byte(static_cast<std::uint8_t>(c), out);
}

int InputDecoder::TimeoutMs() const {
  switch (state_) {
    case State::Ground: return -1;
    case State::Escape: return kLoneEscTimeoutMs;
    default: return kSequenceTimeoutMs;
  }
}

void InputDecoder::Expire(std::vector<Key>& out) {
  if (state_ == State::Escape) out.push_back(keys::Esc);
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

void InputDecoder::Byte(std::uint8_t b, std::vector<Key>& out) {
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

void InputDecoder::AfterEscape(std::uint8_t b, std::vector<Key>& out) {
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
    out.push_back(keys::Esc);
  } else {
    // Alt with a key, or a sequence this decoder does not know: dropped.
    state_ = State::Ground;
  }
}

void InputDecoder::InCsi(std::uint8_t b, std::vector<Key>& out) {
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

void InputDecoder::InLinuxFn(std::uint8_t b, std::vector<Key>& out) {
  state_ = State::Ground;
  if (const Key* k = FindLetter(kLinuxFnKeys, b)) {
    out.push_back(*k);
  } else if (b < 0x20 || b == 0x7F) {
    Ground(b, out);
  }
}

void InputDecoder::InSs3(std::uint8_t b, std::vector<Key>& out) {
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

void InputDecoder::InStringEsc(std::uint8_t b, std::vector<Key>& out) {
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

void InputDecoder::InUtf8(std::uint8_t b, std::vector<Key>& out) {
  if (!utf8_.Continues(b)) {
    // A broken character is dropped; the byte that broke it counts.
    state_ = State::Ground;
    utf8_.Reset();
    Ground(b, out);
    return;
  }
  if (const std::optional<char32_t> cp = utf8_.Feed(b)) {
    const int ch = UnicodeToCp437(*cp);
    if (ch > 0) out.push_back(Key{static_cast<std::uint8_t>(ch), 0});
  }
  if (!utf8_.pending()) state_ = State::Ground;
}

void InputDecoder::Ground(std::uint8_t b, std::vector<Key>& out) {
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
    out.push_back(keys::Enter);
    return;
  }
  if (b == '\n') {
    if (!after_cr) out.push_back(keys::Enter);
    return;
  }
  if (b == 0x7F || b == 0x08) {
    out.push_back(keys::Backspace);
    return;
  }
  if (b == 0) return;  // Ctrl-Space: no key of the PC's
  if (b < 0x80) {
    out.push_back(Key{b, 0});  // ASCII and the Ctrl-letters as DOS reads them
    return;
  }
  // UTF-8 lead bytes; stray continuation bytes and invalid leads are dropped.
  utf8_.Feed(b);
  if (utf8_.pending()) state_ = State::Utf8;
}

void InputDecoder::FinishCsi(std::uint8_t final_byte, std::vector<Key>& out) {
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
  if (const Key* k = FindLetter(kCsiLetterKeys, final_byte)) out.push_back(*k);
}

void InputDecoder::FinishSs3(std::uint8_t final_byte, std::vector<Key>& out) {
  state_ = State::Ground;
  params_.clear();
  if (const Key* k = FindLetter(kSs3Keys, final_byte)) out.push_back(*k);
}

}  // namespace korvanda::platform
