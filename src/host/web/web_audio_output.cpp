#include "host/web/web_audio_output.h"

#include <limits>

#include "host/pc/make_pc.h"

extern "C" {
int votri_audio_present();
int votri_audio_room(double frameRate);
void votri_audio_play(const float* stereo, int frames, double frameRate);
void votri_audio_stop();
int votri_audio_drained();
}

namespace votri {

// The page's sound is the audio output of a WebAssembly build; under Node there is none.
std::unique_ptr<SoundOutput> OpenAudioOutput(const PcOptions& options,
                                             const std::function<void(const std::string&)>&,
                                             std::string& error) {
  if (auto page = WebAudioOutput::Open(options.wait)) return page;
  error = "the page plays no sound here";
  return nullptr;
}

std::unique_ptr<WebAudioOutput> WebAudioOutput::Open(std::function<void(Clock::time_point)> wait) {
  if (!votri_audio_present()) return nullptr;
  return std::unique_ptr<WebAudioOutput>(new WebAudioOutput(std::move(wait)));
}

WebAudioOutput::WebAudioOutput(std::function<void(Clock::time_point)> wait)
    : wait_(std::move(wait)) {}

std::size_t WebAudioOutput::Room(double frameRate) {
  if (stalled_) return std::numeric_limits<std::size_t>::max();
  const int room = votri_audio_room(frameRate);
  const auto now = Clock::now();
  if (room > 0) {
    lastRoom_ = now;
    return static_cast<std::size_t>(room);
  }
  if (now < WaitLimit()) return 0;
  stalled_ = true;
  return std::numeric_limits<std::size_t>::max();
}

void WebAudioOutput::Play(std::span<const float> stereo, double frameRate) {
  if (stalled_ || stereo.empty()) return;
  votri_audio_play(stereo.data(), static_cast<int>(stereo.size() / 2), frameRate);
}

void WebAudioOutput::Stop() { votri_audio_stop(); }

// The page wakes the wait each time it has taken frames; one that stops taking is waited
// for no longer than a stall.
void WebAudioOutput::Drain() {
  if (stalled_) return;
  const auto limit = Clock::now() + kStallTimeout;
  while (!votri_audio_drained() && Clock::now() < limit) wait_(limit);
}

}  // namespace votri
