#pragma once
// The card's line output in a browser: the card's frames handed to the page, which plays
// them through WebAudio. The program and the page share this interface (audio_library.js):
//
//   Module.votriPage.audio, given by the page before the program starts, an object with
//     room(frameRate)          how many frames at frameRate may be queued now without
//                              running ahead of what is heard (0 while the queue is full)
//     play(stereo, frameRate)  queues interleaved left/right samples from -1 to 1, a
//                              Float32Array of its own that the page may keep or transfer;
//                              frameRate is the card's rate, which the page resamples
//     stop()                   drops everything queued: the sound stops at once (a break)
//     drained()                true once everything queued has been heard
//   Module.votriWake(), given by the program, which the page calls each time it has taken
//     frames from its queue (the AudioWorklet asked for more), so that a program waiting
//     for room goes on.
//
// Until a gesture lets the page start its audio, room() may say that any amount fits and
// play() drop what it gets, so that nothing is queued to be heard late. Without
// Module.votriPage.audio (under Node) the PC plays into silence.
#include <chrono>
#include <functional>
#include <memory>

#include "host/pc/sound_output.h"

namespace votri {

class WebAudioOutput : public SoundOutput {
 public:
  // The page's sound when it gives one, else nullptr. wait is the host's wait, in which
  // Drain sleeps while the end of the sound is heard.
  static std::unique_ptr<WebAudioOutput> Open(std::function<void(Clock::time_point)> wait);

  std::size_t Room(double frameRate) override;
  void Play(std::span<const float> stereo, double frameRate) override;
  void Stop() override;
  void Drain() override;
  Clock::time_point WaitLimit() const override { return lastRoom_ + kStallTimeout; }

 private:
  // A page that takes nothing for this long (a suspended audio context) is no longer
  // waited for: the program goes on as if it had no sound.
  static constexpr std::chrono::milliseconds kStallTimeout{750};

  explicit WebAudioOutput(std::function<void(Clock::time_point)> wait);

  std::function<void(Clock::time_point)> wait_;
  Clock::time_point lastRoom_ = Clock::now();
  bool stalled_ = false;
};

}  // namespace votri
