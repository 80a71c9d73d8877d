#include "app/error_handler.h"

#include <algorithm>
#include <array>

#include "runtime/console.h"
#include "runtime/dos.h"
#include "runtime/error_numbers.h"
#include "runtime/program_exit.h"
#include "speech/speaker.h"
#include "table/table_file.h"

namespace votri {
namespace {

// The errors after which the interrupted work can go on with its next step.
constexpr std::array kFileGroup{kFileNotFound,      kPathNotFound, kDeviceUnavailable,
                                kBadFileNumber,     kBadFileName,  kPathFileAccess};

bool IsFileGroup(int number) { return std::find(kFileGroup.begin(), kFileGroup.end(), number) != kFileGroup.end(); }

}  // namespace

void ProgramErrorHandler::HandleError(int number) {
  console_.PrintLine("ErrorHandler Says....");
  if (IsFileGroup(number)) {
    ReportFileError();
    return;
  }
  ReportAndAbandon(number);
}

void ProgramErrorHandler::ReportFileError() {
  console_.PrintText("A file you wanted to process, ");
  console_.PrintLine(fileName_);
  speaker_.Speak("FILE ERROR");
  console_.PrintLine("Could not be found/created.");
  console_.PressAnyKey();
}

void ProgramErrorHandler::ReportAndAbandon(int number) {
  if (number == kDiskFull) {
    console_.PrintLine("Sorry, the disk is full.");
    speaker_.Speak("SORRY DISK IS FULL");
  } else {
    console_.PrintText("You had an Error #");
    console_.PrintNumberLine(number);
    speaker_.Speak("THERE WAS AN ERROR");
  }
  console_.PrintLine("Press any key to quit....");
  speaker_.Speak("GOOD BYE");
  console_.WaitKey();
  ReleaseTableChannel();
  throw AbandonToChat{};
}

// The abandoned command's file would otherwise stay on the channel and make every later
// open there fail; a file being written is dropped so that no partial file is left.
void ProgramErrorHandler::ReleaseTableChannel() {
  if (dos_.IsOpen(kTableChannel)) dos_.Discard(kTableChannel);
}

}  // namespace votri
