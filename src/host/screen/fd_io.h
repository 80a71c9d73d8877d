#pragma once
// The few system calls the stream and terminal consoles make on their descriptors, each
// retried when a signal interrupts it. Tests drive the consoles through pipes.
#include <chrono>
#include <cstddef>
#include <string_view>

namespace votri::fdio {

using Clock = std::chrono::steady_clock;

// read(2); 0 at the end of input, -1 on an error.
long ReadSome(int fd, char* buffer, std::size_t size);
// Writes every byte; false when the descriptor refuses them (a closed pipe, an error).
bool WriteAll(int fd, std::string_view bytes);

}  // namespace votri::fdio
