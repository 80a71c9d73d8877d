#include "app/error_trap.h"

#include <algorithm>
#include <array>

#include "app/console.h"
#include "app/program_exit.h"
#include "host/dos/dos.h"
#include "speech/speaker.h"

namespace votri {

namespace {

// The errors after which the interrupted work can go on with its next step.
constexpr std::array kFileGroup{53, 76, 68, 52, 64, 75};

bool IsFileGroup(int number) { return std::ranges::find(kFileGroup, number) != kFileGroup.end(); }

constexpr int kDiskFull = 61;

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

ErrorTrap::ErrorTrap(Console& console, Dos& dos, Speaker& speaker)
    : console_(console), dos_(dos), speaker_(speaker) {}

void ErrorTrap::Step(const std::function<void()>& step, std::string_view where) {
  try {
    step();
  } catch (const DosError& error) {
    // An error while the handler runs is not handled again.
    if (handling_) console_.FatalStop(DosErrorMessage(error.number()), "ErrorHandler", kExitFatal);
    if (!armed_) console_.FatalStop(DosErrorMessage(error.number()), where, kExitFatal);
    HandlingScope scope(handling_);
    try {
      ErrorHandler(error.number());
    } catch (const DosError& inner) {
      console_.FatalStop(DosErrorMessage(inner.number()), "ErrorHandler", kExitFatal);
    }
  }
}

void ErrorTrap::ErrorHandler(int number) {
  console_.PrintLine("ErrorHandler Says....");
  if (IsFileGroup(number)) {
    ReportFileError();
    return;
  }
  ReportAndAbandon(number);
}

void ErrorTrap::ReportFileError() {
  console_.PrintText("A file you wanted to process, ");
  console_.PrintLine(fileName);
  speaker_.Say("FILE ERROR");
  console_.PrintLine("Could not be found/created.");
  fileOk = false;
  console_.PressAnyKey();
}

void ErrorTrap::ReportAndAbandon(int number) {
  if (number == kDiskFull) {
    console_.PrintLine("Sorry, the disk is full.");
    speaker_.Say("SORRY DISK IS FULL");
  } else {
    console_.PrintText("You had an Error #");
    console_.PrintNumberLine(number);
    speaker_.Say("THERE WAS AN ERROR");
  }
  console_.PrintLine("Press any key to quit....");
  speaker_.Say("GOOD BYE");
  console_.WaitKey();
  ReleaseTableChannel();
  throw AbandonToChat{};
}

// The abandoned command's file would otherwise stay on the channel and make every later
// open there fail; a file being written is dropped so that no partial file is left.
void ErrorTrap::ReleaseTableChannel() {
  if (dos_.IsOpen(kTableChannel)) dos_.Discard(kTableChannel);
}

}  // namespace votri
