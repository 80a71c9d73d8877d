#pragma once
// A RIFF/WAVE file as the voice bank holds them (8-bit mono PCM at 11025 samples a second,
// the plain 44-byte header), with the parts a test wants changed.
#include <cstdint>
#include <optional>
#include <string>

namespace votri::testing {

struct WaveFile {
  std::string tags[4] = {"RIFF", "WAVE", "fmt ", "data"};
  std::int32_t formatSize = 16;
  std::int16_t channels = 1;
  std::int32_t sampleRate = 11025;
  std::int32_t byteRate = 11025;
  std::int16_t bitsPerSample = 8;
  std::string extraFormat;         // bytes after the 16 format bytes
  std::string beforeData;          // whole chunks between the format and data chunks
  std::optional<std::int64_t> dataLength;  // the stored length; the samples' by default
  std::optional<std::int64_t> riffLength;  // the stored length; what follows it by default
  std::string samples = std::string(100, '\x80');

  // The 44-byte header alone, without the samples.
  std::string Header() const {
    std::string format = tags[1] + tags[2] + Le(formatSize, 4) + Le(1, 2) + Le(channels, 2) +
                         Le(sampleRate, 4) + Le(byteRate, 4) + Le(channels, 2) +
                         Le(bitsPerSample, 2) + extraFormat + beforeData + tags[3];
    const std::int64_t data = dataLength.value_or(static_cast<std::int64_t>(samples.size()));
    const std::int64_t riff =
        riffLength.value_or(static_cast<std::int64_t>(format.size() + 4 + samples.size()));
    return tags[0] + Le(riff, 4) + format + Le(data, 4);
  }
  std::string Bytes() const { return Header() + samples; }

  static std::string Le(std::int64_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
    return out;
  }
};

}  // namespace votri::testing
