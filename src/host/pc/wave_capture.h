#pragma once
// A RIFF WAVE file of every byte the card takes by DMA, unchanged: 8-bit unsigned, at the
// rate and channel count of the first samples. The header is written when the capture is
// finished, explicitly or when it is destroyed, so that it is complete however the
// program ends.
#include <cstdint>
#include <fstream>
#include <string>

#include "host/pc/sound_output.h"

namespace votri {

// The most data bytes a WAVE file can hold: its RIFF size, 36 bytes more, is 32 bits.
// Even, so that no pad byte is needed after them.
inline constexpr std::uint32_t kWaveDataLimit = 0xFFFFFFFFu - 36 - 1;

// The 44-byte header of a PCM WAVE file of that many data bytes.
std::string WaveFileHeader(std::uint32_t rate, int channels, int bitsPerSample,
                           std::uint32_t dataBytes);

class WaveCapture : public DmaListener {
 public:
  // Throws std::runtime_error when the file cannot be created. Once dataLimit bytes are
  // kept, one line on stderr says so and later samples are dropped.
  explicit WaveCapture(const std::string& path, std::uint32_t dataLimit = kWaveDataLimit);
  ~WaveCapture() override;
  WaveCapture(const WaveCapture&) = delete;
  WaveCapture& operator=(const WaveCapture&) = delete;

  void OnSamples(std::span<const std::uint8_t> bytes, double sampleRate,
                 int channels) override;
  // Completes the header and closes the file; samples after this are not kept.
  void Finish();

 private:
  void WriteHeader();

  std::string path_;
  std::ofstream file_;
  std::uint32_t dataLimit_;
  std::uint32_t dataBytes_ = 0;
  std::uint32_t sampleRate_ = 0;
  int channels_ = 0;
};

}  // namespace votri
