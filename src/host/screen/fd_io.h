#pragma once
// The few system calls the stream and terminal consoles make on their descriptors, each
// retried when a signal interrupts it. Tests drive the consoles through pipes.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string_view>

namespace votri::fdio {

using Clock = std::chrono::steady_clock;

// read(2); 0 at the end of input, -1 on an error.
long ReadSome(int fd, char* buffer, std::size_t size);
// Writes every byte; false when the descriptor refuses them (a closed pipe, an error).
bool WriteAll(int fd, std::string_view bytes);

struct Readiness {
  bool input = false;   // input can be read (or its end seen)
  bool hungUp = false;  // the other side is gone
};
// Waits without spinning until the input or the signal pipe is readable, or the deadline
// passes (without one, for as long as it takes; a past deadline only looks).
Readiness WaitForInput(int inputFd, int signalFd, std::optional<Clock::time_point> deadline);

}  // namespace votri::fdio
