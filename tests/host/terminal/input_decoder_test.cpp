/*
 * Feeds terminal bytes to the decoder and checks which keys come out. Bytes that may begin a
 * longer sequence are held back until more arrive or the caller lets the timeout expire, so the
 * tests pair Feed with Expire and watch holding() and TimeoutMs() in between. Terminal answers are
 * collected apart from the keys and fetched with TakeReports. Sequences that mean nothing must
 * vanish whole, without their digits or letters leaking out as keys.
 */
#include "host/terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvanda::host {
namespace {

using K = std::vector<machine::Key>;

// Feeds bytes, then lets the timeout pass (as the presenter does when no
// more bytes come).
K Decode(const std::string& bytes) {
  InputDecoder d;
  K out;
  d.Feed(bytes, out);
  // Without this a lone Esc would stay held, since it could still be the start of a sequence.
  d.Expire(out);
  return out;
}

struct Case {
  const char* what;
  std::string bytes;
  K keys;
};

TEST(InputDecoder, SequencesOfEveryTerminalFamily) {
  // Shift and Ctrl forms must give the plain key. UTF-8 is mapped to the PC character set: C3 A9
  // decodes to U+00E9, which is 0x82 there, and E2 94 8C to U+250C, which is 0xDA. A character
  // with no place in that set gives no key at all.
  const Case cases[] = {
      {"digit", "5", {machine::keys::Char('5')}},
      {"letters", "aZ", {machine::keys::Char('a'), machine::keys::Char('Z')}},
      {"CR is Enter", "\r", {machine::keys::Enter}},
      {"LF is Enter", "\n", {machine::keys::Enter}},
      {"CR LF is one Enter", "\r\n", {machine::keys::Enter}},
      {"two CRs", "\r\r", {machine::keys::Enter, machine::keys::Enter}},
      {"DEL is Backspace", "\x7f", {machine::keys::Backspace}},
      {"BS is Backspace", "\x08", {machine::keys::Backspace}},
      {"Tab", "\t", {machine::keys::Tab}},
      {"lone Esc", "\x1b", {machine::keys::Esc}},
      {"Esc twice", "\x1b\x1b", {machine::keys::Esc, machine::keys::Esc}},
      {"xterm Up", "\x1b[A", {machine::keys::Up}},
      {"xterm Down", "\x1b[B", {machine::keys::Down}},
      {"xterm Right", "\x1b[C", {machine::keys::Right}},
      {"xterm Left", "\x1b[D", {machine::keys::Left}},
      {"xterm Home", "\x1b[H", {machine::keys::Home}},
      {"xterm End", "\x1b[F", {machine::keys::End}},
      {"application Up", "\x1bOA", {machine::keys::Up}},
      {"application Home", "\x1bOH", {machine::keys::Home}},
      {"application End", "\x1bOF", {machine::keys::End}},
      {"xterm F1", "\x1bOP", {machine::keys::F1}},
      {"xterm F4", "\x1bOS", {machine::keys::F4}},
      {"VT220 F1", "\x1b[11~", {machine::keys::F1}},
      {"VT220 F5", "\x1b[15~", {machine::keys::F5}},
      {"F10", "\x1b[21~", {machine::keys::F10}},
      {"F11", "\x1b[23~", {machine::keys::F11}},
      {"F12", "\x1b[24~", {machine::keys::F12}},
      {"Linux console F1", "\x1b[[A", {machine::keys::F1}},
      {"Linux console F5", "\x1b[[E", {machine::keys::F5}},
      {"VT220 Home", "\x1b[1~", {machine::keys::Home}},
      {"Insert", "\x1b[2~", {machine::keys::Insert}},
      {"Delete", "\x1b[3~", {machine::keys::Delete}},
      {"VT220 End", "\x1b[4~", {machine::keys::End}},
      {"PgUp", "\x1b[5~", {machine::keys::PgUp}},
      {"PgDn", "\x1b[6~", {machine::keys::PgDn}},
      {"rxvt Home", "\x1b[7~", {machine::keys::Home}},
      {"rxvt End", "\x1b[8~", {machine::keys::End}},
      {"rxvt Shift-PgUp", "\x1b[5$", {machine::keys::PgUp}},
      {"rxvt Ctrl-PgDn", "\x1b[6^", {machine::keys::PgDn}},
      {"rxvt Shift-Up", "\x1b[a", {machine::keys::Up}},
      {"rxvt Ctrl-Left", "\x1bOd", {machine::keys::Left}},
      {"Ctrl-Up", "\x1b[1;5A", {machine::keys::Up}},
      {"Shift-F1", "\x1b[1;2P", {machine::keys::F1}},
      {"Ctrl-PgDn", "\x1b[6;5~", {machine::keys::PgDn}},
      {"old modifier form", "\x1bO5A", {machine::keys::Up}},
      {"Shift-Tab", "\x1b[Z", {machine::keys::ShiftTab}},
      {"keypad 7 in application mode", "\x1bOw", {machine::keys::Char('7')}},
      {"keypad Enter", "\x1bOM", {machine::keys::Enter}},
      {"keys in a row",
       "1\x1b[B2\x1bOP3",
       {machine::keys::Char('1'), machine::keys::Down, machine::keys::Char('2'), machine::keys::F1,
        machine::keys::Char('3')}},
      {"UTF-8 e acute", "\xc3\xa9", {machine::Key{0x82, 0}}},
      {"UTF-8 box corner", "\xe2\x94\x8c", {machine::Key{0xDA, 0}}},
      {"UTF-8 without a PC character", "\xe2\x82\xac", {}},
      {"UTF-8 outside the BMP", "\xf0\x9f\x98\x80", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << c.what;
}

TEST(InputDecoder, UnknownAndBrokenSequencesNeverBecomeKeys) {
  // Some literals are split in two because a hex escape takes in every hex digit that follows, so
  // "\x1b5" would be read as one escape. The overlong UTF-8 row matters because C1 81 and E0 80 B1
  // would decode to A and 1 if they were accepted. A broken sequence must not swallow what comes
  // next: a carriage return inside a CSI still counts as Enter.
  const Case cases[] = {
      {"unknown tilde number", "\x1b[99~", {}},
      {"unknown final", "\x1b[5z", {}},
      {"letter form with a number", "\x1b[2A", {}},
      {"digits inside an unknown sequence", "\x1b[12;34;56x", {}},
      {"SGR mouse report", "\x1b[<0;12;5M", {}},
      {"too many parameters", "\x1b[1;2;3~", {}},
      {"overlong sequence", "\x1b[" + std::string(100, '1') + "~", {}},
      {"Alt-5",
       "\x1b"
       "5",
       {}},
      {"Alt-x then a digit", "\x1bx7", {machine::keys::Char('7')}},
      {"unknown SS3", "\x1bOz", {}},
      {"unknown Linux form", "\x1b[[Z", {}},
      {"OSC string with digits", "\x1b]11;rgb:0000/0000/0000\x1b\\", {}},
      {"OSC ended by BEL",
       "\x1b]0;42\x07"
       "1",
       {machine::keys::Char('1')}},
      {"kitty graphics answer", "\x1b_Gi=1;OK\x1b\\", {}},
      {"DCS string", "\x1bP1$r0m\x1b\\", {}},
      {"cut off CSI", "\x1b[1;", {}},
      {"cut off CSI then a new sequence", "\x1b[12\x1b[A", {machine::keys::Up}},
      {"control byte breaks a CSI", "\x1b[1\r", {machine::keys::Enter}},
      {"stray continuation bytes",
       "\x80\xbf"
       "4",
       {machine::keys::Char('4')}},
      {"invalid lead bytes",
       "\xc0\xc1\xf8\xff"
       "4",
       {machine::keys::Char('4')}},
      {"overlong UTF-8", "\xc1\x81\xe0\x80\xb1", {}},
      {"broken UTF-8 then digit",
       "\xe2\x94"
       "6",
       {machine::keys::Char('6')}},
      {"NUL", std::string(1, '\0'), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << c.what;
}

TEST(InputDecoder, TerminalAnswersAreReportsNotKeys) {
  InputDecoder d;
  K out;
  d.Feed(
      "\x1b[?62;4;22c"
      "8"
      "\x1b[6;16;8t",
      out);
  EXPECT_EQ(out, (K{machine::keys::Char('8')}));
  // Reports come in order of arrival and without their leading Esc and bracket. Taking them
  // empties the list, so a second call returns nothing.
  EXPECT_EQ(d.TakeReports(), (std::vector<std::string>{"?62;4;22c", "6;16;8t"}));
  EXPECT_TRUE(d.TakeReports().empty());
}

// Every sequence split at every point arrives as the same keys, as long as
// the pieces come within the timeout.
TEST(InputDecoder, SplitReadsGiveTheSameKeys) {
  const std::string sequences[] = {"\x1b[A",    "\x1b[11~",     "\x1b[[A", "\x1bOP",
                                   "\x1b[1;5B", "\xe2\x94\x8c", "\x1b[6$", "\x1b]0;x\x1b\\"};
  for (const std::string& s : sequences) {
    const K whole = Decode(s);
    // Cuts fall at each inner position; a three-byte sequence is tried as 1 + 2 and as 2 + 1. The
    // first piece must yield no key and stay held.
    for (std::size_t cut = 1; cut < s.size(); ++cut) {
      InputDecoder d;
      K out;
      d.Feed(s.substr(0, cut), out);
      EXPECT_TRUE(out.empty()) << "cut " << cut;
      EXPECT_TRUE(d.holding());
      d.Feed(s.substr(cut), out);
      // Expiry comes only after the second piece. Between the two it would turn a first piece of
      // just Esc into an Esc key.
      d.Expire(out);
      EXPECT_EQ(out, whole) << "cut " << cut;
    }
  }
}

TEST(InputDecoder, TimeoutsTellALoneEscFromASequence) {
  InputDecoder d;
  K out;
  // -1 means that nothing is held, so the caller can wait for input without a limit.
  EXPECT_EQ(d.TimeoutMs(), -1);
  d.Feed("\x1b", out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(d.TimeoutMs(), InputDecoder::kLoneEscTimeoutMs);
  d.Expire(out);
  EXPECT_EQ(out, (K{machine::keys::Esc}));
  EXPECT_EQ(d.TimeoutMs(), -1);

  // A started sequence waits longer, and when it is dropped its tail is not
  // mistaken for the start of anything.
  out.clear();
  d.Feed("\x1b[", out);
  EXPECT_EQ(d.TimeoutMs(), InputDecoder::kSequenceTimeoutMs);
  // Three pieces make up one sequence: Esc and bracket, then 1, then 1~, together the VT220 form
  // of F1.
  d.Feed("1", out);
  d.Feed("1~", out);
  EXPECT_EQ(out, (K{machine::keys::F1}));
  out.clear();
  d.Feed("\x1b[1", out);
  // Drops the unfinished sequence without a key. The 2 fed next must count as a typed digit; if
  // the old state survived, it would be taken as one more parameter digit and be lost.
  d.Expire(out);
  EXPECT_TRUE(out.empty());
  d.Feed("2", out);
  EXPECT_EQ(out, (K{machine::keys::Char('2')}));
}

// Random bytes never crash the decoder, and whatever comes out is a key the
// PC knows.
TEST(InputDecoder, GarbageIsSafe) {
  std::uint32_t x = 12345;
  InputDecoder d;
  K out;
  for (int i = 0; i < 20000; ++i) {
    // A linear congruential generator with a fixed start, so each run feeds the same bytes.
    // Unsigned overflow wraps, which the formula relies on, and the top byte is used because the
    // low bits of such a generator repeat after short periods.
    x = x * 1664525u + 1013904223u;
    const char b = static_cast<char>(x >> 24);
    d.Feed(std::string_view(&b, 1), out);
    // Expiring every 97 bytes interrupts the decoder in whatever state it has reached, while
    // leaving stretches long enough for sequences to build up.
    if (i % 97 == 0) d.Expire(out);
  }
  d.Expire(out);
  for (const machine::Key& k : out) {
    // A key without a character must carry a scan code, or it would stand for no key at all.
    if (k.ch == 0) {
      EXPECT_NE(k.scan, 0);
    }
  }
  EXPECT_FALSE(d.holding());
}

}  // namespace
}  // namespace korvanda::host
