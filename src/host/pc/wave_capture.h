#pragma once
// A RIFF WAVE file of every byte the card takes by DMA, unchanged: 8-bit unsigned, at the
// rate and channel count of the first samples. The header is written when the capture is
// finished, explicitly or when it is destroyed, so that it is complete however the
// program ends; it always counts the bytes the file holds, also after a failed write.
// The same file can be kept in memory instead, for a reader that takes it once whole.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/pc/sound_output.h"

namespace votri {

// The most data bytes a WAVE file can hold: its RIFF size, 36 bytes more, is 32 bits.
// Even, so that no pad byte is needed after them.
inline constexpr std::uint32_t kWaveDataLimit = 0xFFFFFFFFu - 36 - 1;

// The 44-byte header of a PCM WAVE file of that many data bytes.
std::string WaveFileHeader(std::uint32_t rate, int channels, int bitsPerSample,
                           std::uint32_t dataBytes);

// A capture named that is no regular file (a pipe, a device, a folder): a wrong argument,
// refused before anything is written, since its header could never be completed.
struct BadCaptureFile : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class WaveCapture : public SoundCapture {
 public:
  // Throws BadCaptureFile for anything but a regular file, std::runtime_error when the file
  // cannot be created or its header written. Once dataLimit bytes are kept, one line on
  // stderr says so and later samples are dropped. The samples are written as they come:
  // the file grows as the card plays, for whoever watches it.
  explicit WaveCapture(const std::string& path, std::uint32_t dataLimit = kWaveDataLimit);
  ~WaveCapture() override;
  WaveCapture(const WaveCapture&) = delete;
  WaveCapture& operator=(const WaveCapture&) = delete;

  // A write that fails (a full disk) ends the capture: later samples are dropped, and
  // Finish says so.
  void OnSamples(std::span<const std::uint8_t> bytes, double sampleRate,
                 int channels) override;
  // Completes the header and closes the file.
  bool Finish() override;

 private:
  std::size_t WriteAll(const void* bytes, std::size_t count, std::int64_t offset);
  void KeepWholeFrames();
  void WriteHeader();

  std::string path_;
  int fd_ = -1;
  int error_ = 0;  // the errno of the first failure
  std::uint32_t dataLimit_;
  std::uint32_t dataBytes_ = 0;  // written to the file
  std::uint32_t sampleRate_ = 0;
  int channels_ = 0;
};

// The WAVE file of a capture held in memory: its header, complete once the capture is
// finished, and its data in pieces of up to kPieceBytes, as they came.
class WaveInMemory : public SoundCapture {
 public:
  static constexpr std::size_t kPieceBytes = 64 * 1024;

  // Once dataLimit bytes are kept, one line on stderr says so and later samples are dropped.
  explicit WaveInMemory(std::uint32_t dataLimit = kWaveDataLimit);

  void OnSamples(std::span<const std::uint8_t> bytes, double sampleRate,
                 int channels) override;
  // Completes the header (and pads the data to an even length); never fails.
  bool Finish() override;

  // The file's bytes, in order: the header, then the data.
  std::vector<std::string_view> Pieces() const;
  std::string_view header() const { return header_; }
  std::uint32_t dataBytes() const { return dataBytes_; }

 private:
  std::uint32_t dataLimit_;
  std::uint32_t dataBytes_ = 0;
  std::vector<std::string> data_;
  std::string header_;
  std::uint32_t sampleRate_ = 0;
  int channels_ = 0;
  bool finished_ = false;
};

}  // namespace votri
