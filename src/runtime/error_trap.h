#pragma once
// The error trap, as BASIC's ON ERROR: while it is armed, a run-time error inside a step
// goes to the program's error handler, and the flow goes on with the next step when the
// handler returns. While it is not armed, or when the handler itself fails, the error ends
// the program through FatalStop with the error's message.
#include <functional>
#include <string_view>

namespace votri {

class Console;

// The program's handler routine: reports the error, then returns (the flow goes on) or
// throws (the flow is abandoned).
class ErrorHandler {
 public:
  virtual ~ErrorHandler() = default;
  virtual void HandleError(int number) = 0;
};

// What became of a step: it ran to its end, or it failed and the handler took the error
// (the flow goes on with the next step).
enum class StepResult { kDone, kErrorHandled };

class ErrorTrap {
 public:
  ErrorTrap(Console& console, ErrorHandler& handler) : console_(console), handler_(handler) {}

  void Arm() { armed_ = true; }
  void Disarm() { armed_ = false; }
  bool armed() const { return armed_; }

  // Runs one step of the flow; where names the step in the stop message.
  StepResult Step(const std::function<void()>& step, std::string_view where = {});

 private:
  Console& console_;
  ErrorHandler& handler_;
  bool armed_ = false;
  bool handling_ = false;
};

}  // namespace votri
