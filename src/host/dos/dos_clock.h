#pragma once
// The PC clock: the time of day counted in timer ticks of 65536 / 1193182 seconds.

namespace votri {

inline constexpr double kClockTickSeconds = 65536.0 / 1193182.0;

// Seconds since local midnight, as the wall clock shows them, to the microsecond.
double SecondsSinceLocalMidnight();

// The seconds cut down to the last whole clock tick.
double QuantiseToClockTick(double seconds);

}  // namespace votri
