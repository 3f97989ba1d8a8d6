/*
 * Tests key waits on a scripted keyboard, above all how F1 is treated. It is a plain key, a
 * request that breaks off a wait, or a request kept for later, depending on the help setting and
 * on what the wait asks for.
 */
#include <gtest/gtest.h>

#include "machine/failure.h"
#include "tests/support/harness.h"

namespace korvanda {
namespace {

using machine::HelpAction;
using machine::HelpKey;
namespace keys = machine::keys;

TEST(Keyboard, TwoCharacterKeysCarryTheScanCode) {
  // The length is given because the text starts with a zero byte, at which a plain literal would
  // end.
  EXPECT_EQ(keys::Up.Text(), std::string("\0H", 2));
  EXPECT_EQ(keys::F1.Text(), std::string("\0;", 2));
  EXPECT_EQ(keys::Esc.Text(), "\x1b");
}

TEST(Keyboard, F1IsAnOrdinaryKeyUntilTheHelpKeyIsOn) {
  testing::Harness h;
  h.presenter.Add({keys::F1});
  EXPECT_EQ(h.pc.keyboard.WaitKey(), keys::F1);
}

TEST(Keyboard, LatchedF1AbandonsTheNextKeyWait) {
  testing::Harness h;
  h.pc.keyboard.set_help(HelpKey::On);
  // The exception uses up F1 and clears the latch, but the key behind it stays for the next wait.
  h.presenter.Add({keys::F1, keys::Char('1')});
  EXPECT_THROW(h.pc.keyboard.WaitKey(), machine::HelpRequested);
  EXPECT_FALSE(h.pc.keyboard.help_latched());
  EXPECT_EQ(h.pc.keyboard.WaitKey(), keys::Char('1'));
}

TEST(Keyboard, F1DuringHelpIsRememberedUntilTheHelpKeyIsOnAgain) {
  testing::Harness h;
  h.pc.keyboard.set_help(HelpKey::Suspended);
  h.presenter.Add({keys::F1, keys::Esc});
  EXPECT_EQ(h.pc.keyboard.WaitKey(), keys::Esc);
  EXPECT_TRUE(h.pc.keyboard.help_latched());
  h.pc.keyboard.set_help(HelpKey::On);
  // No keys are left here, so the exception can only come from the F1 remembered earlier.
  EXPECT_THROW(h.pc.keyboard.WaitKey(), machine::HelpRequested);
}

TEST(Keyboard, IgnoringWaitsTakeF1AsAKey) {
  testing::Harness h;
  h.pc.keyboard.set_help(HelpKey::On);
  h.presenter.Add({keys::F1});
  EXPECT_EQ(h.pc.keyboard.WaitKey(HelpAction::Ignore), keys::F1);
}

TEST(Keyboard, ScriptUsedUpAtAWaitStopsTheRun) {
  testing::Harness h;
  EXPECT_THROW(h.pc.keyboard.WaitKey(), machine::InputExhausted);
}

}  // namespace
}  // namespace korvanda
