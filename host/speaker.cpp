/*
 * Turns tones into 16-bit square-wave samples and queues them on an SDL audio device, waiting
 * until the queue is empty. Speaker opens the device on the first sound and remembers the outcome:
 * later sounds go to the same place, audio or the presenter's bell. Standard error is silenced
 * while the device is being opened.
 */
#include "host/speaker.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "machine/presenter.h"
#include "host/sdl.h"

namespace korvanda::host {
namespace {

constexpr std::int16_t kAmplitude = 6000;  // a quarter of full scale: a speaker, not an alarm
constexpr int kBeepHz = 800;
constexpr int kBeepMs = 250;

// Audio libraries may complain on standard error while they look for a
// device; in a terminal that would land on the program's screen.
class QuietStderr {
 public:
  QuietStderr() {
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Redirects only when the old descriptor was saved, since otherwise it could not be put back.
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

std::vector<std::int16_t> SquareWave(int freq_hz, int sound_ms, int rest_ms, int rate_hz) {
  // 250 ms at 48000 Hz gives 12000 samples; a negative length counts as 0.
  const auto sound_n = static_cast<std::size_t>(std::max(sound_ms, 0)) * static_cast<std::size_t>(rate_hz) / 1000;
  const auto rest_n = static_cast<std::size_t>(std::max(rest_ms, 0)) * static_cast<std::size_t>(rate_hz) / 1000;
  std::vector<std::int16_t> out(sound_n + rest_n, 0);
  // The silence keeps its full length, so the timing of a tune is unchanged.
  if (freq_hz < 20 || freq_hz > 20000) return out;
  for (std::size_t i = 0; i < sound_n; ++i) {
    // The phase in half periods decides the sign.
    const std::size_t half = i * static_cast<std::size_t>(freq_hz) * 2 / static_cast<std::size_t>(rate_hz);
    out[i] = (half % 2 == 0) ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
  }
  return out;
}

SdlSpeaker::SdlSpeaker(const char* sdl_library) : sdl_library_(sdl_library != nullptr ? sdl_library : kSdlLibrary) {}

SdlSpeaker::~SdlSpeaker() {
  if (sdl_ == nullptr) return;
  if (device_ != 0) sdl_->CloseAudioDevice(device_);
  if (sdl_audio_) sdl_->QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSpeaker::Open(std::string& why) {
  if (device_ != 0) return true;
  // Lasts until Open returns, on whichever path.
  QuietStderr quiet;
  if (sdl_ == nullptr) sdl_ = LoadSdl(why, sdl_library_.c_str());
  if (sdl_ == nullptr) return false;
  // The presenters own the signals.
  sdl_->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Remembered apart from the device, so a retry after a failed device open does not initialise
  // audio twice and the destructor quits it once.
  if (!sdl_audio_) {
    if (sdl_->InitSubSystem(SDL_INIT_AUDIO) != 0) {
      why = sdl_->GetError();
      return false;
    }
    sdl_audio_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  SDL_AudioSpec have{};
  // Only the rate may differ from the request; SquareWave depends on mono 16-bit samples, and
  // have.freq tells it the real rate.
  device_ = sdl_->OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    why = sdl_->GetError();
    return false;
  }
  rate_hz_ = have.freq;
  // SDL opens audio devices paused.
  sdl_->PauseAudioDevice(device_, 0);
  return true;
}

void SdlSpeaker::Beep() { Tone(kBeepHz, kBeepMs, 0); }

void SdlSpeaker::Tone(int freq_hz, int sound_ms, int rest_ms) {
  if (device_ == 0) return;
  const std::vector<std::int16_t> samples = SquareWave(freq_hz, sound_ms, rest_ms, rate_hz_);
  sdl_->QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
  // Returns once it has sounded, as the speaker did.
  while (sdl_->GetQueuedAudioSize(device_) > 0) sdl_->Delay(5);
}

Speaker::Speaker(machine::Presenter& presenter, const char* sdl_library) : speaker_(sdl_library), bell_(presenter) {}

machine::Sound& Speaker::Device() {
  if (!tried_) {
    // Set before the attempt, so a failure is not retried at every sound.
    tried_ = true;
    audio_ = speaker_.Open(why_not_);
  }
  if (audio_) return speaker_;
  return bell_;
}

void Speaker::Beep() { Device().Beep(); }

void Speaker::Tone(int freq_hz, int sound_ms, int rest_ms) { Device().Tone(freq_hz, sound_ms, rest_ms); }

}  // namespace korvanda::host
