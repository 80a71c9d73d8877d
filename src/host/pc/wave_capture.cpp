#include "host/pc/wave_capture.h"

#include <cmath>
#include <cstring>
#include <iostream>
#include <stdexcept>

namespace votri {
namespace {

constexpr std::size_t kHeaderBytes = 44;
// The format written when the card never played anything.
constexpr std::uint32_t kIdleRate = 11025;

void PutTag(std::string& out, const char* tag) { out.append(tag, 4); }

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

}  // namespace

WaveCapture::WaveCapture(const std::string& path, std::uint32_t dataLimit)
    : path_(path), file_(path, std::ios::binary | std::ios::trunc), dataLimit_(dataLimit) {
  if (!file_) {
    throw std::runtime_error("cannot create " + path + ": " + std::strerror(errno));
  }
  file_.write(std::string(kHeaderBytes, '\0').data(), kHeaderBytes);
}

WaveCapture::~WaveCapture() { Finish(); }

void WaveCapture::OnSamples(std::span<const std::uint8_t> bytes, double sampleRate,
                            int channels) {
  if (!file_.is_open() || dataBytes_ == dataLimit_) return;
  if (bytes.size() >= dataLimit_ - dataBytes_) {
    bytes = bytes.first(dataLimit_ - dataBytes_);
    std::cerr << "votri: the sound capture " << path_
              << " is as long as a WAVE file can be; later sound is not kept\n";
  }
  if (channels_ == 0) {
    sampleRate_ = static_cast<std::uint32_t>(std::lround(sampleRate));
    channels_ = channels;
  }
  file_.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  dataBytes_ += static_cast<std::uint32_t>(bytes.size());
}

void WaveCapture::Finish() {
  if (!file_.is_open()) return;
  if (dataBytes_ % 2 != 0) file_.put('\0');  // chunks are padded to an even length
  WriteHeader();
  file_.close();
  if (file_.fail()) {
    std::cerr << "votri: the sound capture " << path_ << " could not be written\n";
  }
}

std::string WaveFileHeader(std::uint32_t rate, int channels, int bitsPerSample,
                           std::uint32_t dataBytes) {
  const auto frameBytes = static_cast<std::uint32_t>(channels * bitsPerSample / 8);
  std::string header;
  PutTag(header, "RIFF");
  PutLittleEndian(header, 36 + dataBytes + dataBytes % 2, 4);
  PutTag(header, "WAVE");
  PutTag(header, "fmt ");
  PutLittleEndian(header, 16, 4);
  PutLittleEndian(header, 1, 2);  // PCM
  PutLittleEndian(header, static_cast<std::uint32_t>(channels), 2);
  PutLittleEndian(header, rate, 4);
  PutLittleEndian(header, rate * frameBytes, 4);
  PutLittleEndian(header, frameBytes, 2);
  PutLittleEndian(header, static_cast<std::uint32_t>(bitsPerSample), 2);
  PutTag(header, "data");
  PutLittleEndian(header, dataBytes, 4);
  return header;
}

void WaveCapture::WriteHeader() {
  const int channels = channels_ == 0 ? 1 : channels_;
  const std::uint32_t rate = channels_ == 0 ? kIdleRate : sampleRate_;
  const std::string header = WaveFileHeader(rate, channels, 8, dataBytes_);
  file_.seekp(0);
  file_.write(header.data(), static_cast<std::streamsize>(header.size()));
}

}  // namespace votri
