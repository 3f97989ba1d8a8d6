// The PC speaker.
#pragma once

#include <string>
#include <vector>

namespace korvanda::machine {

class Sound {
 public:
  virtual ~Sound() = default;
  // 800 Hz for a quarter second.
  virtual void Beep() = 0;
  // A tone of freq_hz sounding for sound_ms, then silence for rest_ms; the
  // call returns when it has sounded.
  virtual void Tone(int freq_hz, int sound_ms, int rest_ms) = 0;
};

class Presenter;

// Where no speaker exists: the terminal bell, once per beep or tone.
class BellSound : public Sound {
 public:
  explicit BellSound(Presenter& presenter) : presenter_(&presenter) {}
  void Beep() override;
  void Tone(int freq_hz, int sound_ms, int rest_ms) override;

 private:
  Presenter* presenter_ = nullptr;
};

// Keeps a line per sound (headless runs list them on standard error).
class RecordingSound : public Sound {
 public:
  void Beep() override;
  void Tone(int freq_hz, int sound_ms, int rest_ms) override;
  const std::vector<std::string>& lines() const { return lines_; }
  bool echo_to_stderr = false;

 private:
  std::vector<std::string> lines_;
};

}  // namespace korvanda::machine
