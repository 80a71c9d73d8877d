/*
 * Gives the time since local midnight from the system clock, and rounds times down to whole ticks.
 */
#include "host/dos/dos_clock.h"

#include <sys/time.h>

#include <cmath>

namespace votri {

double LocalMidnightClock::operator()() {
  timeval now{};
  gettimeofday(&now, nullptr);
  if (now.tv_sec != second_) {
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    second_ = now.tv_sec;
    secondsAtSecond_ = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
  }
  return secondsAtSecond_ + now.tv_usec / 1e6;
}

double QuantiseToClockTick(double seconds) {
  // 1.0 s is 18.2 ticks, so 18 remain: about 0.9887 s.
  return std::floor(seconds / kClockTickSeconds) * kClockTickSeconds;
}

}  // namespace votri
