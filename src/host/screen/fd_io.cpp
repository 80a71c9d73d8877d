#include "host/screen/fd_io.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace votri::fdio {

long ReadSome(int fd, char* buffer, std::size_t size) {
  for (;;) {
    const auto n = read(fd, buffer, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

namespace {

int MillisecondsUntil(std::optional<Clock::time_point> deadline) {
  if (!deadline) return -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
  return static_cast<int>(std::clamp<long long>(left.count(), 0, 1'000'000'000));
}

}  // namespace

Readiness WaitForInput(int inputFd, int signalFd, std::optional<Clock::time_point> deadline) {
  pollfd fds[2] = {{inputFd, POLLIN, 0}, {signalFd, POLLIN, 0}};
  for (;;) {
    const int n = poll(fds, 2, MillisecondsUntil(deadline));
    if (n < 0 && errno == EINTR) continue;
    Readiness ready;
    if (n < 0) return {true, true};  // no way to wait: treat the input as gone
    if (n == 0) return ready;
    ready.input = (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
    ready.hungUp = (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    return ready;
  }
}

}  // namespace votri::fdio
