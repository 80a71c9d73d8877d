#pragma once
// The one place where the program sleeps. Every wait (a key at the console, a pause, a status
// read of the sound card while a block plays) comes here: the wait first shows what has been
// printed, then sleeps in one poll(2) until one of its sources has something (the console's
// input, the window's events, the audio device wanting more, a signal) or the deadline passes,
// and runs the handlers of the sources that have. Handlers only gather what arrived; they
// never throw, so that a wait inside a port read always returns to the code that asked.
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "host/screen/signals.h"

namespace votri {

class HostWait {
 public:
  using Clock = std::chrono::steady_clock;
  // Runs with true when the other side of the descriptor is gone.
  using Handler = std::function<void(bool hungUp)>;

  explicit HostWait(SignalWatch& signals) : signals_(signals) {}
  HostWait(const HostWait&) = delete;
  HostWait& operator=(const HostWait&) = delete;

  SignalWatch& signals() { return signals_; }

  // What shows the printed text (the screen's Present).
  void SetPresenter(std::function<void()> present) { present_ = std::move(present); }
  // A source to sleep on; watched from now on. Returns its number for SetWatched.
  int Watch(int fd, Handler onReady);
  // A source that is not watched is left alone (the stream's input during a phrase).
  void SetWatched(int source, bool watched);

  // Shows the screen, sleeps until a watched source or a signal has something or the
  // deadline passes (without one, for as long as it takes; a past one only looks), then
  // collects the signals and runs the handlers of the ready sources.
  void Wait(std::optional<Clock::time_point> deadline = std::nullopt);

 private:
  struct Source {
    int fd;
    Handler onReady;
    bool watched = true;
  };

  SignalWatch& signals_;
  std::function<void()> present_;
  std::vector<Source> sources_;
};

}  // namespace votri
