#pragma once
// The card's line output on the system's audio device through SDL2. The program's thread
// converts the card's frames to the device's rate with libsamplerate and hands them to SDL's
// audio thread through one queue; the audio thread plays the queue (silence when it is
// empty) and makes the ready descriptor readable each time it has taken a period, so that
// the host's wait wakes to top the queue up.
//
// The queue is kept two periods ahead of the device: what the device takes next is always
// there, so the program has a whole period to top it up even on a busy machine, and the
// end of a sound is still heard soon after the card played it. While the card is quiet the
// queue is kept up with silence, which also brings the converter's last frames out; after
// kRestSeconds of it the device is closed, so that nothing runs while the program waits at
// a prompt, and the next sound opens it again, queued before the device starts.
//
// A new PulseAudio stream may take a second or two after its first request before it asks
// again (a null sink does so while it plays out the silence it rendered ahead when nothing
// played), and SDL cannot close a device until it asks: so the device is opened at
// start-up, while the program gets ready, it is closed only while it is taking sound, and
// at the end a device that is not taking is left to the end of the process.
#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/pc/rate_converter.h"
#include "host/pc/sound_output.h"

namespace votri {

// Tells the user what the host notices: one line, without the program's name.
using Notifier = std::function<void(const std::string&)>;

class SdlAudioOutput : public SoundOutput {
 public:
  // Opens the default audio device and starts it; nullptr (and the reason in error) when
  // there is none. A device that stops playing later is told through notify.
  static std::unique_ptr<SdlAudioOutput> Open(Notifier notify, std::string& error);
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  std::size_t Room(double frameRate) override;
  void Play(std::span<const float> stereo, double frameRate) override;
  void PlayQuiet() override;
  void Stop() override;
  void Drain() override;
  std::uint64_t FramesPlayed() const override;
  std::uint64_t FramesHeard() const override;
  int readyFd() const override { return shared_->readyFd; }
  void TakeReady() override;
  Clock::time_point WaitLimit() const override;

 private:
  static constexpr double kRestSeconds = 0.2;

  SdlAudioOutput() = default;
  bool OpenDevice(std::string& error);
  void CloseDevice();
  bool Reopen(std::span<const float> stereo, double frameRate);
  void DropQueue();  // with what the converter holds
  static void Callback(void* self, Uint8* stream, int length);
  void Fill(float* out, std::size_t samples);
  std::size_t QueuedFrames();
  std::size_t FreeFrames();
  // True while the device takes a period every period or so: it has asked again since its
  // first request, and lately.
  bool Taking() const;
  bool Lost() const;
  Clock::duration Frames(std::size_t frames) const;
  void Convert(std::span<const float> stereo, double frameRate);
  void Stall();

  // What SDL's audio thread uses. A device left to the end of the process keeps it.
  struct Shared {
    mutable std::mutex mutex;
    std::condition_variable played;
    std::deque<float> queue;  // left/right samples at the device's rate
    std::uint64_t queuedSamples = 0;  // every sample ever queued
    std::uint64_t takenSamples = 0;   // of those, the ones the device took or that were dropped
    std::uint64_t callbacks = 0;
    std::uint64_t callbacksAtOpen = 0;
    Clock::time_point lastTaken;  // when the device last took a period
    int readyFd = -1;

    // With the mutex held, or the device closed.
    void DropQueued() {
      takenSamples += queue.size();
      queue.clear();
    }
  };

  Notifier notify_;
  SDL_AudioDeviceID device_ = 0;
  int deviceRate_ = 0;
  std::size_t periodFrames_ = 0;
  std::size_t leadFrames_ = 0;
  RateConverter converter_{0};
  Clock::time_point lastSound_;  // when the card last played, or the device was opened
  bool soundQueued_ = false;     // the card has played since the device was opened
  bool stalled_ = false;
  std::unique_ptr<Shared> shared_ = std::make_unique<Shared>();
};

}  // namespace votri
