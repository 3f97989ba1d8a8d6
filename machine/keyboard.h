// The keyboard of the emulated PC: a queue of key presses fed by a presenter,
// with the latched F1 help request.
#pragma once

#include <deque>
#include <optional>

#include "machine/keys.h"

namespace korvanda::machine {

// Where key presses come from (a terminal, a window, a script).
class KeySource {
 public:
  virtual ~KeySource() = default;
  // The next key press, waiting at most timeout_ms (negative: until one
  // comes). A source shows the screen before it waits.
  virtual std::optional<Key> ReadKey(int timeout_ms) = 0;
};

// Help key state: off before the first main menu, on from then on,
// suspended while the help itself is shown (a press is remembered then).
enum class HelpKey { Off, On, Suspended };

// Whether a key wait acts on a latched help request.
enum class HelpAction { Act, Ignore };

class Keyboard {
 public:
  explicit Keyboard(KeySource& source) : source_(&source) {}

  // True when a key is waiting (looks at the source without waiting).
  bool KeyPending();
  // Takes the next key, waiting as long as it takes. With HelpAction::Act a
  // latched F1 throws HelpRequested; with Ignore, F1 is an ordinary key.
  Key WaitKey(HelpAction action = HelpAction::Act);
  // Drops every key typed ahead.
  void DiscardTypeAhead();

  void set_help(HelpKey state) { help_ = state; }
  HelpKey help() const { return help_; }
  bool help_latched() const { return help_latched_; }
  void clear_help_latch() { help_latched_ = false; }
  // Throws HelpRequested when a latched request may be acted on now.
  void ActOnHelp();

 private:
  // Files a key from the source: latches F1 when the help key is on.
  void Accept(Key k, HelpAction action);

  KeySource* source_ = nullptr;
  std::deque<Key> queue_;
  HelpKey help_ = HelpKey::Off;
  bool help_latched_ = false;
};

}  // namespace korvanda::machine
