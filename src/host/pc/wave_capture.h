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

class WaveCapture : public DmaListener {
 public:
  // Throws std::runtime_error when the file cannot be created.
  explicit WaveCapture(const std::string& path);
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
  std::uint32_t dataBytes_ = 0;
  std::uint32_t sampleRate_ = 0;
  int channels_ = 0;
};

}  // namespace votri
