/*
 * Asks the page for each tone, falling back on the presenter's bell, then lets the presenter wait
 * out tone and rest.
 */
#include "host/web/sound.h"

#include <algorithm>

#include "host/web/page.h"

namespace korvanda::host {

void WebAudioSound::Beep() { Tone(800, 250, 0); }

void WebAudioSound::Tone(int freq_hz, int sound_ms, int rest_ms) {
  sound_ms = std::max(sound_ms, 0);
  rest_ms = std::max(rest_ms, 0);
  if (korvanda_page_tone(freq_hz, sound_ms) == 0) presenter_->Bell();
  presenter_->Delay(sound_ms + rest_ms);
}

}  // namespace korvanda::host
