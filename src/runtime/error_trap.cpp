#include "runtime/error_trap.h"

#include "runtime/console.h"
#include "runtime/dos.h"
#include "runtime/program_exit.h"

namespace votri {
namespace {

// Marks the handler as running for as long as it runs, however it is left.
class HandlingScope {
 public:
  explicit HandlingScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~HandlingScope() { flag_ = false; }
  HandlingScope(const HandlingScope&) = delete;
  HandlingScope& operator=(const HandlingScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace

StepResult ErrorTrap::Step(const std::function<void()>& step, std::string_view where) {
  try {
    step();
    return StepResult::kDone;
  } catch (const DosError& error) {
    // An error while the handler runs is not handled again.
    if (handling_) console_.FatalStop(DosErrorMessage(error.number()), "ErrorHandler", kExitFatal);
    if (!armed_) console_.FatalStop(DosErrorMessage(error.number()), where, kExitFatal);
    HandlingScope scope(handling_);
    try {
      handler_.HandleError(error.number());
    } catch (const DosError& inner) {
      console_.FatalStop(DosErrorMessage(inner.number()), "ErrorHandler", kExitFatal);
    }
    return StepResult::kErrorHandled;
  }
}

}  // namespace votri
