// Terminal input to PC key presses: bytes from xterm, VT220, rxvt or the
// Linux console go in, keys come out. Pure: the caller owns the clock and
// calls Expire() when TimeoutMs() has passed without more bytes.
//
// Escape sequences are matched against one table. A sequence that is not in
// the table, or that breaks off, is dropped whole, so its bytes never reach
// the program as ordinary keys. Modifiers (Shift, Ctrl, Alt) are dropped and
// the plain key is delivered. Besides the keys the program reads, the
// decoder maps Insert, Delete, F2-F12 and Shift-Tab (machine/keys.h); the
// program ignores what it does not use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "machine/cp437.h"
#include "machine/keyboard.h"

namespace korvanda::host {

class InputDecoder {
 public:
  // How long a lone Esc waits for the rest of a sequence.
  static constexpr int kLoneEscTimeoutMs = 30;
  // How long a started sequence (Esc [ ...) waits for its end before it is
  // dropped; long enough for a slow link to deliver the rest.
  static constexpr int kSequenceTimeoutMs = 500;

  // Decodes bytes, appending complete keys to out.
  void Feed(std::string_view bytes, std::vector<machine::Key>& out);
  // Milliseconds to wait for more bytes before calling Expire(); -1 when
  // nothing is held.
  int TimeoutMs() const;
  // No more bytes came in time: a lone Esc becomes the Esc key, anything
  // else held is dropped.
  void Expire(std::vector<machine::Key>& out);
  bool holding() const { return state_ != State::Ground; }

  // Answers of the terminal to queries (never keys): the parameter bytes
  // and the final byte of each, e.g. "?62;4;22c" for device attributes or
  // "6;16;8t" for the cell size, and "]" with the text of an operating
  // system command ("]4;255;rgb:eeee/eeee/eeee" for a palette entry); taken
  // once.
  std::vector<std::string> TakeReports();

 private:
  enum class State {
    Ground,
    Escape,     // after ESC
    Csi,        // after ESC [
    LinuxFn,    // after ESC [ [
    Ss3,        // after ESC O
    String,     // inside ESC P / ESC ] / ESC _ / ESC ^ / ESC X ... terminator
    StringEsc,  // ESC inside a string (ESC \ ends it)
    Utf8,       // inside a multi-byte character
  };

  // One byte, handed to the step of the state the decoder is in.
  void Byte(std::uint8_t b, std::vector<machine::Key>& out);
  void Ground(std::uint8_t b, std::vector<machine::Key>& out);
  void AfterEscape(std::uint8_t b, std::vector<machine::Key>& out);
  void InCsi(std::uint8_t b, std::vector<machine::Key>& out);
  void InLinuxFn(std::uint8_t b, std::vector<machine::Key>& out);
  void InSs3(std::uint8_t b, std::vector<machine::Key>& out);
  void InString(std::uint8_t b);
  void InStringEsc(std::uint8_t b, std::vector<machine::Key>& out);
  void FinishString();
  void InUtf8(std::uint8_t b, std::vector<machine::Key>& out);
  void FinishCsi(std::uint8_t final_byte, std::vector<machine::Key>& out);
  void FinishSs3(std::uint8_t final_byte, std::vector<machine::Key>& out);

  State state_ = State::Ground;
  std::string params_;   // parameter and intermediate bytes of a sequence
  bool broken_ = false;  // the sequence held is too long: drop it at its end
  machine::Utf8Decoder utf8_;
  bool after_cr_ = false;  // a LF right after CR is the same line end
  std::vector<std::string> reports_;
  bool in_osc_ = false;  // the string held is an operating system command
};

}  // namespace korvanda::host
