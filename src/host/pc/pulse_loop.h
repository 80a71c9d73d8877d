#pragma once
// PulseAudio's main loop run inside the host's own wait, without a thread of its own: what
// the loop would poll is kept in an epoll set, with a timer for its next timeout, so that
// one descriptor (readyFd) is readable whenever the loop has something to do. The host's
// wait sleeps on it and then lets the loop run (Serve).
#include <poll.h>
#include <pulse/mainloop.h>

#include <chrono>
#include <functional>
#include <span>
#include <vector>

namespace votri {

class PulseLoop {
 public:
  using Clock = std::chrono::steady_clock;

  PulseLoop();
  ~PulseLoop();
  PulseLoop(const PulseLoop&) = delete;
  PulseLoop& operator=(const PulseLoop&) = delete;

  // False when the loop or its descriptors could not be made.
  bool ok() const { return loop_ != nullptr && epoll_ >= 0 && timer_ >= 0; }
  pa_mainloop_api* api() { return pa_mainloop_get_api(loop_); }
  int readyFd() const { return epoll_; }

  // Runs what is due now, without sleeping.
  void Serve();
  // Runs the loop, asleep between its events, until done() holds (true) or the deadline
  // passes (false).
  bool RunUntil(const std::function<bool()>& done, Clock::time_point deadline);
  // Nothing is watched any more: the ready descriptor stays quiet (the server has gone).
  void Forget();

 private:
  static int Poll(pollfd* fds, unsigned long count, int timeout, void* self);
  // One round of the loop, sleeping at most sleepMs (-1: as long as it takes); the number
  // of events it handled, or -1.
  int Iterate(int sleepMs);
  void Watch(std::span<const pollfd> fds);
  void ArmTimer(int milliseconds);

  pa_mainloop* loop_;
  int epoll_;
  int timer_;
  std::vector<pollfd> watched_;  // what the epoll set holds, one entry a descriptor
  bool timerArmed_ = false;
  int sleepMs_ = 0;
  bool forgotten_ = false;
};

}  // namespace votri
