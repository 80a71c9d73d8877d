#include "host/dos/open_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include "host/dos/errno_errors.h"
#include "runtime/error_numbers.h"

namespace fs = std::filesystem;

namespace votri {
namespace {

constexpr std::size_t kReadAhead = 64 * 1024;
constexpr int kTempNameTries = 100;
constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask

void Check(long result) {
  if (result < 0) ThrowForErrno();
}

}  // namespace

OpenFile::OpenFile(SystemCalls& calls, const HostFile& file, FileMode mode,
                   const std::string& tempName)
    : calls_(calls), mode_(mode) {
  if (file.isDirectory) throw DosError(kPathFileAccess);
  switch (mode) {
    case FileMode::kInput:
      if (!file.exists) throw DosError(kFileNotFound);
      fd_ = OpenRegular(file.path, O_RDONLY);
      buffer_.resize(kReadAhead);
      break;
    case FileMode::kOutput:
      OpenForOutput(file, tempName);
      Check(fd_);
      break;
    case FileMode::kAppend:
      fd_ = OpenRegular(file.path, O_WRONLY | O_APPEND | O_CREAT);
      break;
    case FileMode::kBinary:
      fd_ = OpenRegular(file.path, O_RDONLY | O_CREAT);
      break;
  }
}

// Opens without waiting (a FIFO nobody writes or reads, a device) and keeps only a regular
// file: anything else is refused as DOS refuses a device in a file's place. O_NONBLOCK
// changes nothing for a regular file, so it stays set.
int OpenFile::OpenRegular(const std::filesystem::path& path, int flags) {
  const int fd = calls_.Open(path.c_str(), flags | O_NONBLOCK, kNewFileMode);
  if (fd < 0 && errno == ENXIO) throw DosError(kPathFileAccess);  // a FIFO with no reader
  Check(fd);
  struct stat info {};
  const bool statted = calls_.Stat(fd, &info) == 0;
  const int error = errno;
  if (statted && S_ISREG(info.st_mode)) return fd;
  calls_.Close(fd);
  throw DosError(statted ? kPathFileAccess : DosNumberForErrno(error));
}

// The new text goes to a hidden file beside the old one, with the old one's permissions;
// an old file that may not be written refuses the open as it would on its own.
void OpenFile::OpenForOutput(const HostFile& file, const std::string& tempName) {
  mode_t permissions = kNewFileMode;
  if (file.exists) {
    calls_.Close(OpenRegular(file.path, O_WRONLY));
    std::error_code error;
    fs::perms old = fs::status(file.path, error).permissions();
    if (!error) permissions = static_cast<mode_t>(old & fs::perms::all);
  }
  target_ = file.path;
  for (int attempt = 0; attempt < kTempNameTries; ++attempt) {
    // The name the drive removes once this process is gone: see Drive::RemoveStaleTempFiles.
    fs::path temp = target_.parent_path() / (tempName + "-" + std::to_string(attempt) + ".tmp");
    fd_ = calls_.Open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, permissions);
    if (fd_ >= 0) {
      temp_ = temp;
      return;
    }
    if (errno != EEXIST) return;
  }
}

OpenFile::~OpenFile() {
  if (fd_ >= 0) calls_.Close(fd_);
  RemoveTemp();
}

bool OpenFile::FillBuffer() {
  if (mode_ != FileMode::kInput) throw DosError(kBadFileMode);
  if (next_ < end_) return true;
  ssize_t count = calls_.Read(fd_, buffer_.data(), buffer_.size());
  Check(count);
  next_ = 0;
  end_ = static_cast<std::size_t>(count);
  return end_ > 0;
}

bool OpenFile::AtEnd() { return !FillBuffer(); }

int OpenFile::PeekByte() {
  return FillBuffer() ? static_cast<unsigned char>(buffer_[next_]) : -1;
}

int OpenFile::ReadByte() {
  return FillBuffer() ? static_cast<unsigned char>(buffer_[next_++]) : -1;
}

// Bytes read ahead come first; a large read past them goes straight into place.
std::size_t OpenFile::ReadText(std::span<char> into) {
  if (mode_ != FileMode::kInput) throw DosError(kBadFileMode);
  if (next_ == end_ && into.size() >= buffer_.size()) {
    ssize_t count = calls_.Read(fd_, into.data(), into.size());
    Check(count);
    return static_cast<std::size_t>(count);
  }
  if (!FillBuffer()) return 0;
  const std::size_t count = std::min(into.size(), end_ - next_);
  std::copy_n(buffer_.data() + next_, count, into.data());
  next_ += count;
  return count;
}

// A write that fails leaves an Output file unusable: its new text is dropped at once, so
// nothing half written can ever take the old file's place. An Append file is cut back to
// its length before the write: the bytes go in whole or not at all.
void OpenFile::Write(std::string_view bytes) {
  if (mode_ != FileMode::kOutput && mode_ != FileMode::kAppend) throw DosError(kBadFileMode);
  const off_t before = mode_ == FileMode::kAppend ? Size() : 0;
  while (!bytes.empty()) {
    ssize_t written = calls_.Write(fd_, bytes.data(), bytes.size());
    if (written <= 0) {
      int error = written == 0 ? EIO : errno;
      if (mode_ == FileMode::kAppend) calls_.Truncate(fd_, before);
      RemoveTemp();
      throw DosError(DosNumberForErrno(error));
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

std::string OpenFile::ReadAt(std::int64_t offset, std::size_t count) {
  if (mode_ != FileMode::kBinary) throw DosError(kBadFileMode);
  if (offset < 0) throw DosError(kBadRecordNumber);
  std::string bytes(count, '\0');
  std::size_t filled = 0;
  while (filled < count) {
    ssize_t got = calls_.ReadAt(fd_, bytes.data() + filled, count - filled,
                                static_cast<off_t>(offset) + static_cast<off_t>(filled));
    Check(got);
    if (got == 0) break;  // the rest stays zero
    filled += static_cast<std::size_t>(got);
  }
  return bytes;
}

std::int64_t OpenFile::Length() { return Size(); }

off_t OpenFile::Size() {
  struct stat info {};
  Check(calls_.Stat(fd_, &info));
  return info.st_size;
}

void OpenFile::Close() {
  int error = 0;
  if (!temp_.empty() && calls_.Sync(fd_) != 0) error = errno;
  if (calls_.Close(std::exchange(fd_, -1)) != 0 && error == 0) error = errno;
  if (error == 0 && !temp_.empty()) {
    if (calls_.Rename(temp_.c_str(), target_.c_str()) == 0) {
      temp_.clear();
    } else {
      error = errno;
    }
  }
  if (error == 0) return;
  RemoveTemp();
  throw DosError(DosNumberForErrno(error));
}

void OpenFile::RemoveTemp() {
  if (temp_.empty()) return;
  calls_.Remove(temp_.c_str());
  temp_.clear();
}

}  // namespace votri
