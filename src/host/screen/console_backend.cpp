#include "host/screen/console_backend.h"

#include <algorithm>
#include <cstdio>

#include "runtime/program_exit.h"

namespace votri {

void ConsoleBackend::Attach(Screen& screen) {
  screen_ = &screen;
  screen.AddObserver(this);
}

void ConsoleBackend::NoticeOnStderr(const std::string& text) {
  std::fprintf(stderr, "votri: %s\n", text.c_str());
}

std::string ConsoleBackend::WaitKey() {
  Present();
  for (;;) {
    if (auto key = TakeKey()) return *key;
    AwaitKeys(std::nullopt);
  }
}

// Looks at the console's input too, without waiting for it.
std::string ConsoleBackend::PollKey() {
  Present();
  if (auto key = TakeKey()) return *key;
  AwaitKeys(HostWait::Clock::now());
  return TakeKey().value_or("");
}

std::optional<std::string> ConsoleBackend::KeyWaiting(std::chrono::milliseconds timeout) {
  Present();
  const auto deadline = HostWait::Clock::now() + timeout;
  for (;;) {
    Gather();
    if (!keys_.empty()) return keys_.front();
    if (inputEnded_) throw InputEnded{};
    if (HostWait::Clock::now() >= deadline) return std::nullopt;
    AwaitKeys(deadline);
  }
}

// Asked between the status reads of a sound, so it only looks at what the waits gathered.
bool ConsoleBackend::BreakRequested() {
  TakeSignals();
  EndIfTold();
  if (userLeft_) throw InputEnded{};
  const auto ctrlC = std::find(keys_.begin(), keys_.end(), std::string(1, kCtrlC));
  if (ctrlC == keys_.end()) return false;
  keys_.erase(ctrlC);
  if (stopSound_) stopSound_();
  return true;
}

void ConsoleBackend::DiscardTypeAhead() {
  GatherKeys();
  keys_.clear();
}

void ConsoleBackend::AwaitKeys(std::optional<HostWait::Clock::time_point> deadline) {
  wait_.Wait(deadline);
}

void ConsoleBackend::Gather() {
  TakeSignals();
  EndIfTold();
  GatherKeys();
}

void ConsoleBackend::TakeSignals() {
  const HostSignals arrived = wait_.TakeSignals();
  for (int i = 0; i < arrived.interrupts; ++i) QueueKey(std::string(1, kCtrlC));
  if (arrived.resized) OnResize();
}

void ConsoleBackend::EndIfTold() {
  if (endStatus_) throw ProgramExit{*endStatus_};
}

std::optional<std::string> ConsoleBackend::TakeKey() {
  Gather();
  if (keys_.empty()) {
    if (inputEnded_) throw InputEnded{};
    return std::nullopt;
  }
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  // Only a line read's keys begin a line; a key taken alone (a pause, a poll) is just that.
  lineBegun_ = screen_ != nullptr && screen_->editing() && key != std::string(1, kEnter);
  return key;
}

}  // namespace votri
