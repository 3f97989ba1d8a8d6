/*
 * Sounds become terminal bells passed to the presenter, or text lines kept in order.
 */
#include "machine/sound.h"

#include <cstdio>

#include "machine/presenter.h"

namespace korvanda::machine {

void BellSound::Beep() { presenter_->Bell(); }

void BellSound::Tone(int /*freq_hz*/, int sound_ms, int rest_ms) {
  presenter_->Bell();
  // The bell carries no pitch or length, so the wait alone keeps the timing: 200 ms of sound and
  // 50 of rest ask for 250.
  presenter_->Delay(sound_ms + rest_ms);
}

void RecordingSound::Beep() {
  lines_.emplace_back("beep 800 250");
  if (echo_to_stderr) std::fprintf(stderr, "%s\n", lines_.back().c_str());
}

void RecordingSound::Tone(int freq_hz, int sound_ms, int rest_ms) {
  lines_.push_back("tone " + std::to_string(freq_hz) + " " + std::to_string(sound_ms) + " " + std::to_string(rest_ms));
  if (echo_to_stderr) std::fprintf(stderr, "%s\n", lines_.back().c_str());
}

}  // namespace korvanda::machine
