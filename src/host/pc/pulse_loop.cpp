#include "host/pc/pulse_loop.h"

#include <sys/epoll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace votri {
namespace {

// Rounds of the loop that Serve runs at most before it leaves the rest to the next wait.
constexpr int kServeRounds = 16;

std::uint32_t EpollEvents(short events) {
  return static_cast<std::uint32_t>(events) & (EPOLLIN | EPOLLOUT | EPOLLPRI);
}

void Register(int epoll, int op, int fd, short events) {
  epoll_event event{};
  event.events = EpollEvents(events);
  event.data.fd = fd;
  if (epoll_ctl(epoll, op, fd, &event) == 0) return;
  // A descriptor closed and opened again under the same number has left the set, and one
  // the set still holds cannot be added again.
  if (op == EPOLL_CTL_MOD && errno == ENOENT) epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &event);
  if (op == EPOLL_CTL_ADD && errno == EEXIST) epoll_ctl(epoll, EPOLL_CTL_MOD, fd, &event);
}

const pollfd* Find(std::span<const pollfd> fds, int fd) {
  auto it = std::find_if(fds.begin(), fds.end(), [fd](const pollfd& p) { return p.fd == fd; });
  return it == fds.end() ? nullptr : &*it;
}

}  // namespace

PulseLoop::PulseLoop()
    : loop_(pa_mainloop_new()),
      epoll_(epoll_create1(EPOLL_CLOEXEC)),
      timer_(timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)) {
  if (!ok()) return;
  pa_mainloop_set_poll_func(loop_, &PulseLoop::Poll, this);
  Register(epoll_, EPOLL_CTL_ADD, timer_, POLLIN);
}

PulseLoop::~PulseLoop() {
  if (loop_ != nullptr) pa_mainloop_free(loop_);
  if (epoll_ >= 0) close(epoll_);
  if (timer_ >= 0) close(timer_);
}

// The loop asks to sleep until its next event; the host's wait does that sleeping, so the
// poll here only looks (or sleeps as long as RunUntil allows), and what the loop waits for
// goes into the epoll set and the timer.
int PulseLoop::Poll(pollfd* fds, unsigned long count, int timeout, void* userdata) {
  auto& self = *static_cast<PulseLoop*>(userdata);
  if (!self.forgotten_) {
    self.Watch({fds, count});
    self.ArmTimer(timeout);
  }
  int sleep = self.sleepMs_;
  if (timeout >= 0 && (sleep < 0 || timeout < sleep)) sleep = timeout;
  return poll(fds, count, sleep);
}

void PulseLoop::Watch(std::span<const pollfd> fds) {
  std::vector<pollfd> wanted;
  for (const pollfd& p : fds) {
    if (p.fd < 0 || p.events == 0) continue;
    auto it = std::find_if(wanted.begin(), wanted.end(),
                           [&](const pollfd& w) { return w.fd == p.fd; });
    if (it == wanted.end()) {
      wanted.push_back({p.fd, p.events, 0});
    } else {
      it->events |= p.events;
    }
  }
  for (const pollfd& old : watched_) {
    if (!Find(wanted, old.fd)) epoll_ctl(epoll_, EPOLL_CTL_DEL, old.fd, nullptr);
  }
  for (const pollfd& w : wanted) {
    const pollfd* old = Find(watched_, w.fd);
    if (!old) {
      Register(epoll_, EPOLL_CTL_ADD, w.fd, w.events);
    } else if (old->events != w.events) {
      Register(epoll_, EPOLL_CTL_MOD, w.fd, w.events);
    }
  }
  watched_ = std::move(wanted);
}

// A timeout of 0 (something is due now) arms the timer for the shortest time there is, as a
// zero value would disarm it.
void PulseLoop::ArmTimer(int milliseconds) {
  if (milliseconds < 0 && !timerArmed_) return;
  timerArmed_ = milliseconds >= 0;
  itimerspec spec{};
  if (milliseconds == 0) {
    spec.it_value.tv_nsec = 1;
  } else if (milliseconds > 0) {
    spec.it_value.tv_sec = milliseconds / 1000;
    spec.it_value.tv_nsec = static_cast<long>(milliseconds % 1000) * 1'000'000;
  }
  timerfd_settime(timer_, 0, &spec, nullptr);
}

int PulseLoop::Iterate(int sleepMs) {
  sleepMs_ = sleepMs;
  if (pa_mainloop_prepare(loop_, -1) < 0 || pa_mainloop_poll(loop_) < 0) return -1;
  return pa_mainloop_dispatch(loop_);
}

// Runs rounds until one finds nothing to do: the epoll set and the timer then hold what the
// loop waits for.
void PulseLoop::Serve() {
  std::uint64_t expirations;
  [[maybe_unused]] const auto n = read(timer_, &expirations, sizeof expirations);
  for (int round = 0; round < kServeRounds; ++round) {
    if (Iterate(0) <= 0) return;
  }
  if (!forgotten_) ArmTimer(0);
}

bool PulseLoop::RunUntil(const std::function<bool()>& done, Clock::time_point deadline) {
  bool reached = true;
  while (!done()) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    const int sleepMs = static_cast<int>(std::min<long long>(left.count(), 60'000));
    if (sleepMs <= 0 || Iterate(sleepMs) < 0) {
      reached = false;
      break;
    }
  }
  Serve();
  return reached;
}

void PulseLoop::Forget() {
  forgotten_ = true;
  for (const pollfd& old : watched_) epoll_ctl(epoll_, EPOLL_CTL_DEL, old.fd, nullptr);
  watched_.clear();
  ArmTimer(-1);
}

}  // namespace votri
