#pragma once
// The card's line output on the system's audio device through SDL2. The program's thread
// converts the card's frames to the device's rate with an SDL_AudioStream and hands them
// to SDL's audio thread through one queue; the audio thread plays the queue and plays
// silence when it is empty, as an idle card sounds.
//
// The queue is kept about kLeadSeconds ahead of what is heard, so that the little work
// between two blocks or two sound files never lets it run dry: no gap, and a block ends
// (for the program) that long before its last sample is heard.
#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/pc/sound_output.h"

namespace votri {

// Tells the user what the host notices: one line, without the program's name.
using Notifier = std::function<void(const std::string&)>;

class SdlAudioOutput : public SoundOutput {
 public:
  // Opens the default audio device; nullptr (and the reason in error) when there is none.
  // A device that stops playing later is told through notify.
  static std::unique_ptr<SdlAudioOutput> Open(Notifier notify, std::string& error);
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  std::size_t Room(double frameRate) override;
  void WaitForRoom() override;
  void Play(std::span<const float> stereo, double frameRate) override;
  void Drain() override;

 private:
  static constexpr double kLeadSeconds = 0.06;

  SdlAudioOutput() = default;
  static void Callback(void* self, Uint8* stream, int length);
  void Fill(float* out, std::size_t samples);
  double QueuedSeconds() const;  // with mutex_ held
  void UseRate(int rate);
  void FlushStream();
  void MoveConverted();
  void Stall();

  Notifier notify_;
  SDL_AudioDeviceID device_ = 0;
  int deviceRate_ = 0;
  double periodSeconds_ = 0;
  double leadSeconds_ = 0;

  // Used by the program's thread only.
  SDL_AudioStream* stream_ = nullptr;
  int streamRate_ = 0;
  std::vector<float> converted_;

  // Shared with SDL's audio thread.
  std::mutex mutex_;
  std::condition_variable played_;
  std::deque<float> queue_;  // left/right samples at the device's rate
  std::uint64_t callbacks_ = 0;
  bool stalled_ = false;
};

}  // namespace votri
