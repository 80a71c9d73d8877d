#pragma once
// The ways the program ends. Each is an exception caught in main, so that files are
// closed, the sound capture is completed and the terminal is restored on every way out.

namespace votri {

struct ProgramExit {
  int status;  // the process exit status
};

// Thrown by the error handler to abandon everything running and continue at the chat prompt.
struct AbandonToChat {};

// Exit statuses of the host.
inline constexpr int kExitNormal = 0;
inline constexpr int kExitFatal = 1;
inline constexpr int kExitBreak = 130;

}  // namespace votri
