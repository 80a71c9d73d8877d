/*
 * Counts equal reads in a row and sleeps at the 1000th, the 2000th and so on; a write or a
 * different read restarts the count.
 */
#include "host/pc/port_pacing.h"

#include <thread>

namespace votri {

void PortPacing::OnRead(std::uint16_t port, std::uint8_t value) {
  if (repeats_ > 0 && port == port_ && value == value_) {
    if (++repeats_ % kReadsPerPause == 0) sleep_(kPause);
    return;
  }
  port_ = port;
  value_ = value;
  repeats_ = 1;
}

void PortPacing::SleepFor(std::chrono::microseconds duration) {
  std::this_thread::sleep_for(duration);
}

}  // namespace votri
