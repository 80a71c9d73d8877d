#pragma once
// The ways a run or a command ends early. Each is an Interruption: the error trap takes
// DOS errors, the program's loop takes the abandon to the chat prompt, and main takes the
// rest in one place, so that files are closed, the sound capture is completed and the
// terminal is restored on every way out.

#include <stdexcept>

namespace votri {

// Exit statuses of the host.
inline constexpr int kExitNormal = 0;
inline constexpr int kExitFatal = 1;
inline constexpr int kExitBreak = 130;

class Interruption {
 public:
  virtual ~Interruption() = default;
  // The exit status when it ends the program.
  virtual int exitStatus() const = 0;
};

// The program ends with this status.
struct ProgramExit : Interruption {
  explicit ProgramExit(int status) : status(status) {}
  int exitStatus() const override { return status; }
  int status;
};

// The input has ended (the stream's end of file, a hang-up): the program ends normally.
struct InputEnded : Interruption {
  int exitStatus() const override { return kExitNormal; }
};

// Something no DOS error stands for stops the program (a word list too large to hold, a
// record asked for that is not there): main gives the terminal back, says why on stderr and
// ends the program as after a fatal error.
struct ProgramFault : std::runtime_error, Interruption {
  using std::runtime_error::runtime_error;
  int exitStatus() const override { return kExitFatal; }
};

// Thrown by the error handler to abandon everything running and continue at the chat
// prompt; were it ever to reach main, the program would end as after a fatal error.
struct AbandonToChat : Interruption {
  int exitStatus() const override { return kExitFatal; }
};

}  // namespace votri
