// The speaker of a web page: square waves through Web Audio, each played to
// its end (the page's own timers) before the call returns. Where the page has
// no audio yet (browsers allow it only after a key press) or none at all,
// the presenter's bell stands in.
#pragma once

#include "machine/presenter.h"
#include "machine/sound.h"

namespace korvanda::host {

class WebAudioSound : public machine::Sound {
 public:
  explicit WebAudioSound(machine::Presenter& presenter) : presenter_(&presenter) {}
  void Beep() override;
  void Tone(int freq_hz, int sound_ms, int rest_ms) override;

 private:
  machine::Presenter* presenter_ = nullptr;
};

}  // namespace korvanda::host
