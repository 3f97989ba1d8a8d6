// Code page 437, Unicode and UTF-8: the one way characters cross between the
// emulated PC and the outside world.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvanda::machine {

char32_t Cp437ToUnicode(unsigned char ch);
// The code page 437 character for a Unicode code point, or -1 when it has none.
int UnicodeToCp437(char32_t cp);
void AppendUtf8(std::string& out, char32_t cp);
std::string Cp437ToUtf8(std::string_view text);

// Text from files made safe for a terminal: control bytes shown as cat -v
// shows them (^[ for Esc, ^? for Del, M-^[ for the C1 controls and M-x for a
// byte that is no UTF-8), tab and line feed kept, and the rest of UTF-8 as
// it is, so that no byte of a file can move the cursor, set a title or reset
// the terminal.
std::string VisibleText(std::string_view bytes);

// A strict UTF-8 decoder fed one byte at a time. Overlong forms, surrogates,
// code points beyond U+10FFFF, invalid lead bytes and stray continuation
// bytes give nothing; a character broken off by a byte that does not
// continue it is dropped, and that byte starts afresh.
class Utf8Decoder {
 public:
  // The character this byte completes, if any.
  std::optional<char32_t> Feed(unsigned char b);
  // True while a started character awaits more bytes.
  bool pending() const { return left_ > 0; }
  // True when b is the next byte of the started character.
  bool Continues(unsigned char b) const { return left_ > 0 && (b & 0xC0) == 0x80; }
  void Reset() { left_ = 0; }

 private:
  char32_t cp_ = 0;
  char32_t min_ = 0;  // the smallest code point of the started form
  int left_ = 0;      // continuation bytes still to come
};

}  // namespace korvanda::machine
