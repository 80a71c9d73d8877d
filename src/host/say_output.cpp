#include "host/say_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "host/pc/wave_capture.h"
#include "host/resample.h"
#include "host/say_options.h"
#include "host/screen/fd_io.h"

namespace votri {
namespace {

constexpr std::size_t kHeaderBytes = 44;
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

std::uint32_t LittleEndianAt(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

// The whole file in one read (the capture of a long text is megabytes); empty when it
// cannot be read, which the caller finds incomplete.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

}  // namespace

SayOutput::SayOutput(std::string target, std::optional<int> rate)
    : target_(std::move(target)), rate_(rate) {
  // The file is made first, so that one that cannot be written is told before a word is
  // said; the capture goes where a temporary file goes, and its failures are its own.
  if (target_ != kStandardOutput && IsNoRegularFile(target_)) {
    into_ = open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (into_ < 0) Fail(std::strerror(errno));
  } else if (target_ != kStandardOutput) {
    written_ = MakeFileIn(FolderOf(target_));
    if (written_.empty()) Fail(std::strerror(errno));
  }
  capture_ = MakeFileIn(std::filesystem::temp_directory_path());
  if (capture_.empty()) {
    throw SayOutputError("cannot make the sound capture in " +
                         std::filesystem::temp_directory_path().string() + ": " +
                         std::strerror(errno));
  }
}

SayOutput::~SayOutput() {
  if (into_ >= 0) close(into_);
  std::error_code ignored;
  std::filesystem::remove(capture_, ignored);
  if (!written_.empty()) std::filesystem::remove(written_, ignored);
}

void SayOutput::Fail(const std::string& why) const {
  const std::string name = target_ == kStandardOutput ? "standard output" : "'" + target_ + "'";
  throw SayOutputError("cannot write " + name + ": " + why);
}

void SayOutput::Commit() {
  std::string capture = ReadAll(capture_);
  if (capture.size() < kHeaderBytes || LittleEndianAt(capture, 4, 4) + 8 != capture.size())
    throw SayOutputError("the sound capture " + capture_.string() + " is incomplete");
  const std::string bytes = rate_ ? ResampledWave(capture) : std::move(capture);
  if (target_ == kStandardOutput) {
    WriteInto(STDOUT_FILENO, bytes);
  } else if (into_ >= 0) {
    WriteInto(into_, bytes);
  } else {
    WriteBeside(bytes);
  }
}

// The capture's 8-bit samples at the card's rate, as 16-bit samples at the wanted rate.
std::string SayOutput::ResampledWave(const std::string& capture) const {
  const int channels = static_cast<int>(LittleEndianAt(capture, kChannelsAt, 2));
  const double cardRate = LittleEndianAt(capture, kRateAt, 4);
  const std::size_t samples = capture.size() - kHeaderBytes;
  std::vector<float> in(samples);
  for (std::size_t i = 0; i < samples; ++i)
    in[i] = (static_cast<unsigned char>(capture[kHeaderBytes + i]) - 128) / 128.0f;
  std::string error;
  const auto pcm = ResampleTo16Bit(in, channels, *rate_ / cardRate, error);
  if (!pcm) Fail(error);
  const std::size_t produced = pcm->size();
  std::string wave = WaveFileHeader(static_cast<std::uint32_t>(*rate_), channels, 16,
                                    static_cast<std::uint32_t>(produced * 2));
  for (short sample : *pcm) {
    const auto value = static_cast<std::uint16_t>(sample);
    wave += static_cast<char>(value & 0xFF);
    wave += static_cast<char>(value >> 8);
  }
  return wave;
}

void SayOutput::WriteInto(int fd, const std::string& bytes) const {
  if (!fdio::WriteAll(fd, bytes)) Fail(std::strerror(errno));
}

void SayOutput::WriteBeside(const std::string& bytes) {
  errno = 0;
  std::ofstream out(written_, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (out.fail()) Fail(std::strerror(errno == 0 ? EIO : errno));
  if (std::rename(written_.c_str(), target_.c_str()) != 0) Fail(std::strerror(errno));
  written_.clear();
}

}  // namespace votri
