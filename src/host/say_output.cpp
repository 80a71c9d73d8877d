#include "host/say_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "host/pc/wave_capture.h"
#include "host/resample.h"
#include "host/say_options.h"
#include "host/screen/fd_io.h"

namespace votri {
namespace {

constexpr std::size_t kChannelsAt = 22;
constexpr std::size_t kRateAt = 24;

// The permissions a new file gets: what the umask leaves of rw-rw-rw-.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// A new empty file in the folder, hidden and named after the command, with the
// permissions of a new file; an empty path, with errno set, when none can be made.
std::filesystem::path MakeFileIn(const std::filesystem::path& folder) {
  std::string pattern = (folder / ".votri-say.XXXXXX").string();
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return {};
  const int failed = fchmod(fd, NewFileMode());
  const int error = errno;
  close(fd);
  if (failed != 0) {
    unlink(pattern.c_str());
    errno = error;
    return {};
  }
  return pattern;
}

// The target exists and is something other than a regular file: a device, a named pipe
// (or a folder, which cannot be opened for writing).
bool IsNoRegularFile(const std::string& target) {
  struct stat info {};
  return stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

std::filesystem::path FolderOf(const std::filesystem::path& target) {
  return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

std::uint32_t LittleEndianAt(std::string_view bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

}  // namespace

SayOutput::SayOutput(std::string target, std::optional<int> rate)
    : target_(std::move(target)), rate_(rate) {
  // The file is made first, so that one that cannot be written is told before a word is
  // said.
  if (target_ != kStandardOutput && IsNoRegularFile(target_)) {
    into_ = open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (into_ < 0) Fail(std::strerror(errno));
  } else if (target_ != kStandardOutput) {
    written_ = MakeFileIn(FolderOf(target_));
    if (written_.empty()) Fail(std::strerror(errno));
  }
}

SayOutput::~SayOutput() {
  if (into_ >= 0) close(into_);
  std::error_code ignored;
  if (!written_.empty()) std::filesystem::remove(written_, ignored);
}

void SayOutput::Fail(const std::string& why) const {
  const std::string name = target_ == kStandardOutput ? "standard output" : "'" + target_ + "'";
  throw SayOutputError("cannot write " + name + ": " + why);
}

void SayOutput::Commit() {
  capture_->Finish();
  std::string resampled;
  Pieces pieces = capture_->Pieces();
  if (rate_) {
    resampled = ResampledWave();
    pieces = {resampled};
  }
  if (target_ == kStandardOutput) {
    WriteInto(STDOUT_FILENO, pieces);
  } else if (into_ >= 0) {
    WriteInto(into_, pieces);
  } else {
    WriteBeside(pieces);
  }
}

// The capture's 8-bit samples at the card's rate, as 16-bit samples at the wanted rate.
std::string SayOutput::ResampledWave() const {
  const std::string_view header = capture_->header();
  const int channels = static_cast<int>(LittleEndianAt(header, kChannelsAt, 2));
  const double cardRate = LittleEndianAt(header, kRateAt, 4);
  std::vector<float> in;
  in.reserve(capture_->dataBytes());
  const Pieces pieces = capture_->Pieces();
  for (auto piece = pieces.begin() + 1; piece != pieces.end(); ++piece) {
    // The data without the byte that pads it to an even length.
    for (char byte : piece->substr(0, capture_->dataBytes() - in.size()))
      in.push_back((static_cast<unsigned char>(byte) - 128) / 128.0f);
  }
  std::string error;
  const auto pcm = ResampleTo16Bit(in, channels, *rate_ / cardRate, error);
  if (!pcm) Fail(error);
  const std::size_t produced = pcm->size();
  std::string wave = WaveFileHeader(static_cast<std::uint32_t>(*rate_), channels, 16,
                                    static_cast<std::uint32_t>(produced * 2));
  wave.reserve(wave.size() + 2 * produced);
  for (short sample : *pcm) {
    const auto value = static_cast<std::uint16_t>(sample);
    wave += static_cast<char>(value & 0xFF);
    wave += static_cast<char>(value >> 8);
  }
  return wave;
}

void SayOutput::WriteInto(int fd, const Pieces& pieces) const {
  for (std::string_view piece : pieces)
    if (!fdio::WriteAll(fd, piece)) Fail(std::strerror(errno));
}

void SayOutput::WriteBeside(const Pieces& pieces) {
  const int fd = open(written_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) Fail(std::strerror(errno));
  int error = 0;
  for (std::string_view piece : pieces) {
    if (error == 0 && !fdio::WriteAll(fd, piece)) error = errno == 0 ? EIO : errno;
  }
  if (close(fd) != 0 && error == 0) error = errno;
  if (error != 0) Fail(std::strerror(error));
  if (std::rename(written_.c_str(), target_.c_str()) != 0) Fail(std::strerror(errno));
  written_.clear();
}

}  // namespace votri
