#pragma once
// Where the card's sound goes: what is heard (the line output) and, optionally, what the
// card takes by DMA (a capture).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

namespace votri {

// The card's line output. The card runs in the time of its listener: it produces sound
// only as fast as the output takes it, so a block lasts about as long as it sounds. While
// there is no room, the host sleeps in its wait until the output's ready descriptor says the
// listener has taken more.
class SoundOutput {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~SoundOutput() = default;
  // False when nothing played is ever heard, so that the card need not make its sound.
  virtual bool listened() const { return true; }
  // Frames at this rate that may be played now without running ahead of the listener.
  virtual std::size_t Room(double frameRate) = 0;
  // Interleaved left/right samples from -1 to 1 at frameRate frames per second.
  virtual void Play(std::span<const float> stereo, double frameRate) = 0;
  // The card plays nothing: the output keeps its listener going with silence, and may
  // rest once that has lasted a while.
  virtual void PlayQuiet() {}
  // What waits to be heard is dropped: the sound stops at once.
  virtual void Stop() {}
  // Returns when everything played so far has been heard, and no later.
  virtual void Drain() = 0;

  // How far the sound has gone, in frames of the output's own: played so far, and how much
  // of that has been heard (what was dropped counts as heard). Without a listener all of it
  // is heard at once.
  virtual std::uint64_t FramesPlayed() const { return 0; }
  virtual std::uint64_t FramesHeard() const { return 0; }

  // Readable when the listener has taken more; -1 when it never makes the card wait.
  virtual int readyFd() const { return -1; }
  // Empties the ready descriptor (the host's wait saw it readable).
  virtual void TakeReady() {}
  // How long a wait for room may last: a listener that has not taken anything by then has
  // stopped, and the output goes on without it.
  virtual Clock::time_point WaitLimit() const { return Clock::time_point::max(); }
};

// No listener: nothing is heard and any amount can be played at once.
class SilentOutput : public SoundOutput {
 public:
  bool listened() const override { return false; }
  std::size_t Room(double) override { return std::numeric_limits<std::size_t>::max(); }
  void Play(std::span<const float>, double) override {}
  void Drain() override {}
};

// Receives every byte the card takes by DMA, unchanged, with the format it is played in.
class DmaListener {
 public:
  virtual ~DmaListener() = default;
  virtual void OnSamples(std::span<const std::uint8_t> bytes, double sampleRate,
                         int channels) = 0;
};

// A listener that keeps what the card took, completed when the PC is done with it.
class SoundCapture : public DmaListener {
 public:
  // Completes the capture; samples after this are not kept. False when it could not be
  // kept whole, which one line on stderr has said (by this call; later calls return true).
  virtual bool Finish() = 0;
};

}  // namespace votri
