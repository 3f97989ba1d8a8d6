// The PC speaker through SDL2 audio: square waves at the asked frequency,
// played to the end before the call returns.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound.h"

namespace korvanda::platform {

// The samples of a tone: a square wave of freq_hz for sound_ms, then
// silence for rest_ms, at rate_hz. A frequency the speaker cannot make
// (below 20 Hz or above 20 kHz) sounds as silence.
std::vector<std::int16_t> SquareWave(int freq_hz, int sound_ms, int rest_ms, int rate_hz);

class SdlSpeaker : public Sound {
 public:
  SdlSpeaker() = default;
  ~SdlSpeaker() override;
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  // Opens the default audio device; false with the reason where none exists.
  bool Open(std::string& why);

  void Beep() override;
  void Tone(int freq_hz, int sound_ms, int rest_ms) override;

 private:
  std::uint32_t device_ = 0;
  int rate_hz_ = 0;
  bool sdl_audio_ = false;
};

// The speaker where an audio device opens, else the presenter's bell.
std::unique_ptr<Sound> OpenSound(Presenter& presenter);

}  // namespace korvanda::platform
