#pragma once
// The one place where the program sleeps, as the consoles and the sound see it. Every wait (a
// key at the console, a pause, a status read of the sound card while a block plays) comes
// here: the wait first shows what has been printed, then sleeps until something arrives for
// the program (typing, the display's events, the audio output wanting more, a signal) or the
// deadline passes, and hands what arrived to whom it concerns. What runs in a wait only
// gathers what arrived; it never throws, so that a wait inside a port read always returns to
// the code that asked. On Linux the wait is one poll(2) (PollWait); a host without poll
// gives its own.
#include <chrono>
#include <optional>

namespace votri {

// What has come from outside the program since it was last taken.
struct HostSignals {
  int interrupts = 0;    // breaks asked for (SIGINT on Linux): each is a Ctrl+C key
  bool resized = false;  // the display has a new size
};

class HostWait {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~HostWait() = default;

  // Shows the screen, sleeps until something arrives or the deadline passes (without one,
  // for as long as it takes; a past one only looks), and hands on what arrived.
  virtual void Wait(std::optional<Clock::time_point> deadline = std::nullopt) = 0;
  // Takes the signals that arrived so far, without waiting. Once the program has been told
  // to end (SIGTERM, SIGHUP) this throws ProgramExit{128 + signal}, and again on every
  // later call.
  virtual HostSignals TakeSignals() = 0;
};

}  // namespace votri
