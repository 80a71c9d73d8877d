#include "host/pc/wave_capture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace votri {
namespace {

constexpr std::size_t kHeaderBytes = 44;
// The format written when the card never played anything.
constexpr std::uint32_t kIdleRate = 11025;

void PutTag(std::string& out, const char* tag) { out.append(tag, 4); }

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// The header of a capture of 8-bit samples in the format of its first samples, or, when
// the card never played anything, in the idle format.
std::string CaptureHeader(std::uint32_t sampleRate, int channels, std::uint32_t dataBytes) {
  if (channels == 0) return WaveFileHeader(kIdleRate, 1, 8, dataBytes);
  return WaveFileHeader(sampleRate, channels, 8, dataBytes);
}

// Opens without waiting (a FIFO nobody reads) and keeps only a regular file, emptied.
int OpenRegular(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0 && (errno == ENXIO || errno == EISDIR)) {
    throw BadCaptureFile("--audio-out " + Quoted(path) + ": not a regular file");
  }
  if (fd < 0) throw std::runtime_error("cannot create " + path + ": " + std::strerror(errno));
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    throw BadCaptureFile("--audio-out " + Quoted(path) + ": not a regular file");
  }
  if (ftruncate(fd, 0) != 0) {
    const int error = errno;
    close(fd);
    throw std::runtime_error("cannot create " + path + ": " + std::strerror(error));
  }
  return fd;
}

}  // namespace

WaveCapture::WaveCapture(const std::string& path, std::uint32_t dataLimit)
    : path_(path), fd_(OpenRegular(path)), dataLimit_(dataLimit) {
  if (WriteAll(std::string(kHeaderBytes, '\0').data(), kHeaderBytes, 0) != kHeaderBytes) {
    close(std::exchange(fd_, -1));
    throw std::runtime_error("cannot write " + path + ": " + std::strerror(error_));
  }
}

WaveCapture::~WaveCapture() { Finish(); }

// Writes every byte at the offset, repeating short writes, and returns how many were
// written: fewer, with error_ set, when the file takes no more.
std::size_t WaveCapture::WriteAll(const void* bytes, std::size_t count, std::int64_t offset) {
  const char* next = static_cast<const char*>(bytes);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t written = pwrite(fd_, next + done, count - done, static_cast<off_t>(offset));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (error_ == 0) error_ = written == 0 ? EIO : errno;
      break;
    }
    offset += written;
    done += static_cast<std::size_t>(written);
  }
  return done;
}

void WaveCapture::OnSamples(std::span<const std::uint8_t> bytes, double sampleRate,
                            int channels) {
  if (fd_ < 0 || error_ != 0 || dataBytes_ == dataLimit_) return;
  if (bytes.size() >= dataLimit_ - dataBytes_) {
    bytes = bytes.first(dataLimit_ - dataBytes_);
    std::fprintf(stderr,
                 "votri: the sound capture %s is as long as a WAVE file can be; later sound is "
                 "not kept\n",
                 path_.c_str());
  }
  if (channels_ == 0) {
    sampleRate_ = static_cast<std::uint32_t>(std::lround(sampleRate));
    channels_ = channels;
  }
  // The file counts what it took.
  dataBytes_ += static_cast<std::uint32_t>(
      WriteAll(bytes.data(), bytes.size(), kHeaderBytes + dataBytes_));
}

// After a failed write the file keeps the whole stereo frames written before it, an even
// count, so that no pad byte is needed; the bytes of the failed write are cut off.
void WaveCapture::KeepWholeFrames() {
  dataBytes_ -= dataBytes_ % 2;
  if (ftruncate(fd_, static_cast<off_t>(kHeaderBytes + dataBytes_)) != 0 && error_ == 0) {
    error_ = errno;
  }
}

bool WaveCapture::Finish() {
  if (fd_ < 0) return true;
  if (error_ == 0 && dataBytes_ % 2 != 0) {
    const char pad = '\0';  // chunks are padded to an even length
    WriteAll(&pad, 1, kHeaderBytes + dataBytes_);
  }
  if (error_ != 0) KeepWholeFrames();
  WriteHeader();
  if (fsync(fd_) != 0 && errno != EINVAL && error_ == 0) error_ = errno;
  if (close(std::exchange(fd_, -1)) != 0 && error_ == 0) error_ = errno;
  if (error_ == 0) return true;
  std::fprintf(stderr, "votri: the sound capture %s could not be written: %s\n", path_.c_str(),
               std::strerror(error_));
  return false;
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
  const std::string header = CaptureHeader(sampleRate_, channels_, dataBytes_);
  WriteAll(header.data(), header.size(), 0);
}

WaveInMemory::WaveInMemory(std::uint32_t dataLimit) : dataLimit_(dataLimit) {}

void WaveInMemory::OnSamples(std::span<const std::uint8_t> bytes, double sampleRate,
                             int channels) {
  if (finished_ || dataBytes_ == dataLimit_) return;
  if (bytes.size() >= dataLimit_ - dataBytes_) {
    bytes = bytes.first(dataLimit_ - dataBytes_);
    std::fputs("votri: the sound is as long as a WAVE file can be; later sound is not kept\n",
               stderr);
  }
  if (channels_ == 0) {
    sampleRate_ = static_cast<std::uint32_t>(std::lround(sampleRate));
    channels_ = channels;
  }
  dataBytes_ += static_cast<std::uint32_t>(bytes.size());
  while (!bytes.empty()) {
    if (data_.empty() || data_.back().size() == kPieceBytes) data_.emplace_back().reserve(kPieceBytes);
    std::string& piece = data_.back();
    const std::size_t taken = std::min(bytes.size(), kPieceBytes - piece.size());
    piece.append(reinterpret_cast<const char*>(bytes.data()), taken);
    bytes = bytes.subspan(taken);
  }
}

bool WaveInMemory::Finish() {
  if (finished_) return true;
  finished_ = true;
  if (dataBytes_ % 2 != 0) data_.emplace_back(1, '\0');  // chunks are padded to an even length
  header_ = CaptureHeader(sampleRate_, channels_, dataBytes_);
  return true;
}

std::vector<std::string_view> WaveInMemory::Pieces() const {
  std::vector<std::string_view> pieces{header_};
  pieces.insert(pieces.end(), data_.begin(), data_.end());
  return pieces;
}

}  // namespace votri
