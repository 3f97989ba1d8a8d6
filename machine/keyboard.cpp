/*
 * Drains the key source through Accept, which queues a press or, for F1, may set the help latch
 * instead. ActOnHelp, also called by WaitKey, later turns that latch into HelpRequested.
 */
#include "machine/keyboard.h"

#include "machine/failure.h"

namespace korvanda::machine {

void Keyboard::Accept(Key k, HelpAction action) {
  if (k == keys::F1 && help_ != HelpKey::Off && action == HelpAction::Act) {
    help_latched_ = true;
    return;
  }
  queue_.push_back(k);
}

void Keyboard::ActOnHelp() {
  if (help_latched_ && help_ == HelpKey::On) {
    help_latched_ = false;
    queue_.clear();
    throw HelpRequested{};
  }
}

bool Keyboard::KeyPending() {
  while (auto k = source_->ReadKey(0)) Accept(*k, HelpAction::Act);
  return !queue_.empty();
}

Key Keyboard::WaitKey(HelpAction action) {
  for (;;) {
    if (action == HelpAction::Act) ActOnHelp();
    if (!queue_.empty()) {
      Key k = queue_.front();
      queue_.pop_front();
      return k;
    }
    if (auto k = source_->ReadKey(-1)) Accept(*k, action);
  }
}

void Keyboard::DiscardTypeAhead() {
  while (auto k = source_->ReadKey(0)) Accept(*k, HelpAction::Act);
  // Only the queue is emptied: an F1 latched while draining stays latched for the next ActOnHelp.
  queue_.clear();
}

}  // namespace korvanda::machine
