#pragma once
// A port read on the ISA bus takes about a microsecond, so a driver that polls a status
// port waits in real time however fast the machine is. The emulated bus answers at once:
// the same poll would keep a core busy for as long as it waits (the DSP reset wait of a
// card that does not answer lasts a second). Reads of one port that answer as the last
// read did, with no write between, are waiting; every kReadsPerPause of them in a row
// sleep for as long as they would take on the bus.
#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>

namespace votri {

class PortPacing {
 public:
  using Sleep = std::function<void(std::chrono::microseconds)>;
  static constexpr int kReadsPerPause = 1000;
  static constexpr std::chrono::microseconds kPause{1000};

  explicit PortPacing(Sleep sleep = SleepFor) : sleep_(std::move(sleep)) {}

  void OnRead(std::uint16_t port, std::uint8_t value);
  void OnWrite() { repeats_ = 0; }

 private:
  static void SleepFor(std::chrono::microseconds duration);

  Sleep sleep_;
  std::uint16_t port_ = 0;
  std::uint8_t value_ = 0;
  int repeats_ = 0;
};

}  // namespace votri
