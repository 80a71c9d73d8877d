#pragma once
// The PC clock: the time of day counted in timer ticks of 65536 / 1193182 seconds.
#include <ctime>

namespace votri {

inline constexpr double kClockTickSeconds = 65536.0 / 1193182.0;

// Seconds since local midnight, as the wall clock shows them, to the microsecond. The local
// time of a second is worked out once, however often the clock is read in it (the sound
// code reads it at every sound file).
class LocalMidnightClock {
 public:
  double operator()();

 private:
  std::time_t second_ = -1;
  double secondsAtSecond_ = 0;  // from midnight to the start of second_
};

// The seconds cut down to the last whole clock tick.
double QuantiseToClockTick(double seconds);

}  // namespace votri
