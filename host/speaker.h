// The PC speaker through SDL2 audio: square waves at the asked frequency,
// played to the end before the call returns. SDL2 is loaded and the audio
// device opened at the first sound, so a run that never sounds pays nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "machine/sound.h"

namespace korvanda::host {

struct SdlApi;

// The samples of a tone: a square wave of freq_hz for sound_ms, then
// silence for rest_ms, at rate_hz. A frequency the speaker cannot make
// (below 20 Hz or above 20 kHz) sounds as silence.
std::vector<std::int16_t> SquareWave(int freq_hz, int sound_ms, int rest_ms, int rate_hz);

// The audio device itself.
class SdlSpeaker : public machine::Sound {
 public:
  // sdl_library: the SDL2 to load (nullptr: the system's).
  explicit SdlSpeaker(const char* sdl_library = nullptr);
  ~SdlSpeaker() override;
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  // Loads SDL2 and opens the default audio device; false with the reason
  // where either fails.
  bool Open(std::string& why);

  void Beep() override;
  void Tone(int freq_hz, int sound_ms, int rest_ms) override;

 private:
  std::string sdl_library_;
  std::unique_ptr<SdlApi> sdl_;
  std::uint32_t device_ = 0;
  int rate_hz_ = 0;
  bool sdl_audio_ = false;
};

// The speaker of a run: the audio device, opened at the first sound; where
// none opens, the presenter's bell for that sound and every later one.
class Speaker : public machine::Sound {
 public:
  explicit Speaker(machine::Presenter& presenter, const char* sdl_library = nullptr);

  void Beep() override;
  void Tone(int freq_hz, int sound_ms, int rest_ms) override;

  // Whether the audio device was tried and opened (for tests and reports).
  bool tried() const { return tried_; }
  bool audio() const { return audio_; }
  const std::string& why_not() const { return why_not_; }

 private:
  machine::Sound& Device();

  SdlSpeaker speaker_;
  machine::BellSound bell_;
  bool tried_ = false;
  bool audio_ = false;
  std::string why_not_;
};

}  // namespace korvanda::host
