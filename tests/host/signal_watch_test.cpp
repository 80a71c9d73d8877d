#include "host/screen/signals.h"

#include <gtest/gtest.h>

#include <csignal>

#include "runtime/program_exit.h"

namespace votri {
namespace {

// More signals than the watch's pipe has room for (64 KiB) arrive before it is read; the
// ending signal that comes after them, and every SIGINT among them, still count.
TEST(SignalWatchTest, LosesNoSignalWhenThePipeIsFull) {
  SignalWatch signals;
  constexpr int kBurst = 70'000;
  for (int i = 0; i < kBurst; ++i) std::raise(SIGWINCH);
  for (int i = 0; i < 3; ++i) std::raise(SIGINT);
  std::raise(SIGTERM);
  std::raise(SIGHUP);
  try {
    signals.Take();
    FAIL() << "SIGTERM was lost";
  } catch (const ProgramExit& end) {
    EXPECT_EQ(end.status, 128 + SIGTERM);  // the first ending signal
  }
}

TEST(SignalWatchTest, CountsEverySigintOfABurst) {
  SignalWatch signals;
  constexpr int kBurst = 70'000;
  for (int i = 0; i < kBurst; ++i) std::raise(SIGINT);
  std::raise(SIGWINCH);
  const HostSignals arrived = signals.Take();
  EXPECT_EQ(arrived.interrupts, kBurst);
  EXPECT_TRUE(arrived.resized);
  EXPECT_EQ(signals.Take().interrupts, 0);
}

}  // namespace
}  // namespace votri
