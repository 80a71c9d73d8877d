#pragma once
// Where the card's sound goes: what is heard (the line output) and, optionally, what the
// card takes by DMA (a capture).
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

namespace votri {

// The card's line output. The card runs in the time of its listener: it produces sound
// only as fast as the output takes it, so a block lasts about as long as it sounds.
class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  // Frames at this rate that may be played now without running ahead of the listener.
  virtual std::size_t Room(double frameRate) = 0;
  // Blocks until the listener has played some more or a short time has passed.
  virtual void WaitForRoom() = 0;
  // Interleaved left/right samples from -1 to 1 at frameRate frames per second.
  virtual void Play(std::span<const float> stereo, double frameRate) = 0;
  // Returns when everything played so far has been heard.
  virtual void Drain() = 0;
};

// No listener: nothing is heard and any amount can be played at once.
class SilentOutput : public SoundOutput {
 public:
  std::size_t Room(double) override { return std::numeric_limits<std::size_t>::max(); }
  void WaitForRoom() override {}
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

}  // namespace votri
