#include "host/dos/system_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace votri {
namespace {

// Repeats a call that a signal interrupted before it did anything.
template <typename Call>
auto RetryOnInterrupt(Call call) {
  decltype(call()) result;
  do {
    result = call();
  } while (result == -1 && errno == EINTR);
  return result;
}

}  // namespace

int SystemCalls::Open(const char* path, int flags, mode_t mode) {
  return RetryOnInterrupt([&] { return ::open(path, flags | O_CLOEXEC, mode); });
}

ssize_t SystemCalls::Read(int fd, void* buffer, std::size_t count) {
  return RetryOnInterrupt([&] { return ::read(fd, buffer, count); });
}

ssize_t SystemCalls::ReadAt(int fd, void* buffer, std::size_t count, off_t offset) {
  return RetryOnInterrupt([&] { return ::pread(fd, buffer, count, offset); });
}

ssize_t SystemCalls::Write(int fd, const void* bytes, std::size_t count) {
  return RetryOnInterrupt([&] { return ::write(fd, bytes, count); });
}

int SystemCalls::Stat(int fd, struct stat* info) { return ::fstat(fd, info); }

int SystemCalls::Truncate(int fd, off_t length) {
  return RetryOnInterrupt([&] { return ::ftruncate(fd, length); });
}

int SystemCalls::Sync(int fd) {
  return RetryOnInterrupt([&] { return ::fsync(fd); });
}

// close is not repeated: after EINTR the descriptor is already released on Linux.
int SystemCalls::Close(int fd) { return ::close(fd); }

int SystemCalls::Rename(const char* from, const char* to) {
  return RetryOnInterrupt([&] { return std::rename(from, to); });
}

int SystemCalls::Remove(const char* path) {
  return RetryOnInterrupt([&] { return ::unlink(path); });
}

}  // namespace votri
