#include "host/web/web_audio_output.h"

#include <limits>

extern "C" {
int votri_audio_present();
int votri_audio_room(double frameRate);
void votri_audio_play(const float* stereo, int frames, double frameRate);
void votri_audio_stop();
double votri_audio_queued_seconds();
}

namespace votri {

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

// The page says how long its queue lasts; the wait ends early whenever it takes more.
void WebAudioOutput::Drain() {
  if (stalled_) return;
  const auto limit = Clock::now() +
                     std::chrono::duration_cast<Clock::duration>(
                         std::chrono::duration<double>(votri_audio_queued_seconds())) +
                     kStallTimeout;
  while (Clock::now() < limit) {
    const double left = votri_audio_queued_seconds();
    if (left <= 0) return;
    wait_(std::min(limit, Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(left))));
  }
}

}  // namespace votri
