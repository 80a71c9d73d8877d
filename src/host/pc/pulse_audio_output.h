#pragma once
// The card's line output on a PulseAudio server, without SDL and without a thread of its
// own: the stream's main loop runs in the host's wait (PulseLoop), the card's frames are
// converted to the stream's rate with libsamplerate and written as the server asks.
//
// The server keeps about kTargetMs of sound buffered (the stream asks for its latency to be
// kept so), so that a sound is heard soon after the card plays it and a break cuts it at
// once (what waits is flushed). While the card is quiet the stream runs dry and the server
// plays silence; the end of a sound is brought out of the converter first. Once all of it
// has been heard and kRestSeconds have passed, the stream is closed, so that the server's
// sink may rest too (a stream that stays, even corked, keeps it running at the stream's
// latency), and the next sound opens a new one. How far the sound has been heard comes from
// the server's timing, asked for while a sound plays and when the stream starts or runs dry,
// so that nothing runs while the program waits at a prompt.
#include <pulse/context.h>
#include <pulse/stream.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/pc/pulse_loop.h"
#include "host/pc/rate_converter.h"
#include "host/pc/sound_output.h"

namespace votri {

class PulseAudioOutput : public SoundOutput {
 public:
  // Connects to the server that libpulse finds (PULSE_SERVER, the client's configuration,
  // the user's socket; none is started) and opens a stream on its default sink; nullptr,
  // with the reason in error, when no server answers. A server that goes away later is told
  // through notify.
  static std::unique_ptr<PulseAudioOutput> Open(std::function<void(const std::string&)> notify,
                                                std::string& error);
  ~PulseAudioOutput() override;
  PulseAudioOutput(const PulseAudioOutput&) = delete;
  PulseAudioOutput& operator=(const PulseAudioOutput&) = delete;

  std::size_t Room(double frameRate) override;
  void Play(std::span<const float> stereo, double frameRate) override;
  void PlayQuiet() override;
  void Stop() override;
  void Drain() override;
  std::uint64_t FramesPlayed() const override { return framesWritten_; }
  std::uint64_t FramesHeard() const override;
  int readyFd() const override { return loop_.readyFd(); }
  void TakeReady() override { loop_.Serve(); }
  Clock::time_point WaitLimit() const override;

 private:
  static constexpr double kRestSeconds = 0.2;

  PulseAudioOutput() = default;
  bool Connect(std::string& error);
  bool OpenStream(std::string& error);
  void CloseStream();
  bool Reopen();
  void RestLater();
  static void OnRestTime(pa_mainloop_api* api, pa_time_event* event, const struct timeval* when,
                         void* self);
  std::string Error() const;
  bool Lost() const;
  void Stall();
  void Write(const std::vector<float>& samples);
  void BringOutTheEnd();
  void AskTiming();
  static void OnWrite(pa_stream* stream, std::size_t bytes, void* self);
  static void OnStartOrEnd(pa_stream* stream, void* self);

  std::function<void(const std::string&)> notify_;
  PulseLoop loop_;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;  // none while the output rests
  pa_time_event* restTimer_ = nullptr;
  RateConverter converter_{0};
  std::size_t minimumRequestFrames_ = 0;
  std::uint64_t framesWritten_ = 0;
  mutable std::uint64_t framesHeard_ = 0;
  Clock::time_point lastProgress_;  // the server last asked for sound, or had room for it
  Clock::time_point lastTiming_;    // the server was last asked for its timing
  bool endPending_ = false;          // the converter holds the end of a sound
  bool soundWritten_ = false;        // since the last drain or stop
  bool stalled_ = false;
};

}  // namespace votri
