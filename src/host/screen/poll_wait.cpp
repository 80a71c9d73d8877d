/*
 * Sleeps the host until a signal, a ready source or the deadline. Wait builds its poll set anew
 * from the watched sources, so a SetWatched call made by a handler takes effect at the next Wait.
 */
#include "host/screen/poll_wait.h"

#include <algorithm>
#include <cerrno>

#include "host/screen/sleep_in_poll.h"

namespace votri {
namespace {

int MillisecondsUntil(std::optional<PollWait::Clock::time_point> deadline) {
  if (!deadline) return -1;
  // Rounded up: with 0.4 ms left it sleeps 1 ms, where rounding down would poll with 0 and spin.
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(*deadline - PollWait::Clock::now());
  return static_cast<int>(std::clamp<long long>(left.count(), 0, 1'000'000'000));
}

}  // namespace

int PollWait::Watch(int fd, Handler onReady) {
  sources_.push_back({fd, std::move(onReady)});
  return static_cast<int>(sources_.size() - 1);
}

void PollWait::SetWatched(int source, bool watched) {
  sources_.at(static_cast<std::size_t>(source)).watched = watched;
}

void PollWait::Wait(std::optional<Clock::time_point> deadline) {
  if (present_) present_();
  // Slot 0 is the signal pipe, so polled[k] belongs to fds[k + 1].
  std::vector<pollfd> fds{{signals_.fd(), POLLIN, 0}};
  std::vector<std::size_t> polled;
  for (std::size_t i = 0; i < sources_.size(); ++i) {
    if (!sources_[i].watched) continue;
    fds.push_back({sources_[i].fd, POLLIN, 0});
    polled.push_back(i);
  }
  // A signal that interrupts the poll has written to the signal pipe: it is collected below.
  const int n = SleepInPoll(fds.data(), fds.size(), MillisecondsUntil(deadline));
  signals_.Collect();
  if (n <= 0) return;
  for (std::size_t k = 0; k < polled.size(); ++k) {
    const short events = fds[k + 1].revents;
    if (events == 0) continue;
    const bool hungUp = (events & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    sources_[polled[k]].onReady(hungUp);
  }
}

}  // namespace votri
