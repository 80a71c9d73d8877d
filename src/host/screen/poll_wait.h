#pragma once
// The host's wait on Linux: one poll(2) on the signal pipe and on the sources that are
// watched (the console's input, the display's connection, the audio output's ready
// descriptor), whose handlers run when they have something.
#include <functional>
#include <vector>

#include "host/screen/host_wait.h"
#include "host/screen/signals.h"

namespace votri {

class PollWait final : public HostWait {
 public:
  // Runs with true when the other side of the descriptor is gone.
  using Handler = std::function<void(bool hungUp)>;

  explicit PollWait(SignalWatch& signals) : signals_(signals) {}
  PollWait(const PollWait&) = delete;
  PollWait& operator=(const PollWait&) = delete;

  SignalWatch& signals() { return signals_; }

  // What shows the printed text (the screen's Present).
  void SetPresenter(std::function<void()> present) { present_ = std::move(present); }
  // A source to sleep on; watched from now on. Returns its number for SetWatched.
  int Watch(int fd, Handler onReady);
  // A source that is not watched is left alone (the stream's input during a phrase).
  void SetWatched(int source, bool watched);

  // Collects the signals, then runs the handlers of the ready sources.
  void Wait(std::optional<Clock::time_point> deadline = std::nullopt) override;
  HostSignals TakeSignals() override { return signals_.Take(); }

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
