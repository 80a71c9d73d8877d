#include "host/dos/dos_clock.h"

#include <sys/time.h>

#include <cmath>
#include <ctime>

namespace votri {

double SecondsSinceLocalMidnight() {
  timeval now{};
  gettimeofday(&now, nullptr);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_usec / 1e6;
}

double QuantiseToClockTick(double seconds) {
  return std::floor(seconds / kClockTickSeconds) * kClockTickSeconds;
}

}  // namespace votri
