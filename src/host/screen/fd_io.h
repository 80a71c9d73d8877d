#pragma once
// The few system calls the stream and terminal consoles make on their descriptors, each
// retried when a signal interrupts it. Tests drive the consoles through pipes.
#include <chrono>
#include <cstddef>
#include <string_view>

namespace votri::fdio {

using Clock = std::chrono::steady_clock;

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that a closed stdin
// reads as its end, a closed stdout or stderr takes what is written, and nothing the
// program opens later lands on them. Call it first, before anything opens a descriptor.
void OpenMissingStandardStreams();

// read(2); 0 at the end of input, -1 on an error.
long ReadSome(int fd, char* buffer, std::size_t size);
// Writes every byte; false when the descriptor refuses them (a closed pipe, an error).
bool WriteAll(int fd, std::string_view bytes);

// Writes bytes from the front of the view, taking off what was written, without ever
// blocking inside write(2): it waits with poll(2) until the descriptor can take some, and
// stops when it cannot while the signal pipe is readable, so that a signal can end a wait
// for an output nobody reads.
enum class WriteOutcome { kWritten, kFailed, kSignal };
WriteOutcome WriteUnlessSignalled(int fd, std::string_view& bytes, int signalFd);

}  // namespace votri::fdio
