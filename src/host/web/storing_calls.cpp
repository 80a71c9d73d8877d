#include "host/web/storing_calls.h"

#include <fcntl.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <vector>

namespace votri {

StoringCalls::StoringCalls(std::filesystem::path root, std::shared_ptr<FileStore> store)
    : root_(std::move(root)), store_(std::move(store)) {}

// A new file written under a name of its own (O_EXCL) is kept when it takes its place;
// one written in place, when it is closed.
int StoringCalls::Open(const char* path, int flags, mode_t mode) {
  const int fd = SystemCalls::Open(path, flags, mode);
  const bool inPlace = (flags & O_ACCMODE) != O_RDONLY && (flags & O_EXCL) == 0;
  if (fd >= 0 && inPlace) {
    struct stat info {};
    appended_[fd] = Written{path, Stat(fd, &info) == 0 ? info.st_size : 0};
  }
  return fd;
}

ssize_t StoringCalls::Write(int fd, const void* bytes, std::size_t count) {
  const ssize_t written = SystemCalls::Write(fd, bytes, count);
  if (written > 0) {
    if (auto it = appended_.find(fd); it != appended_.end()) it->second.changed = true;
  }
  return written;
}

// A file written in place that cannot be kept is cut back to what it held when opened.
int StoringCalls::Close(int fd) {
  const auto it = appended_.find(fd);
  if (it == appended_.end()) return SystemCalls::Close(fd);
  const Written file = it->second;
  appended_.erase(it);
  if (!file.changed || Keep(file.path, file.path)) return SystemCalls::Close(fd);
  Truncate(fd, file.sizeAtOpen);
  SystemCalls::Close(fd);
  errno = ENOSPC;
  return -1;
}

int StoringCalls::Rename(const char* from, const char* to) {
  if (!Keep(to, from)) return -1;
  return SystemCalls::Rename(from, to);
}

bool StoringCalls::Keep(const std::filesystem::path& target,
                        const std::filesystem::path& contents) {
  const std::filesystem::path name = target.lexically_relative(root_);
  if (name.empty() || *name.begin() == "..") return true;  // not on the drive: nothing kept
  std::ifstream in(contents, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
  if (store_->Keep(name.generic_string(), bytes)) return true;
  errno = ENOSPC;
  return false;
}

}  // namespace votri
