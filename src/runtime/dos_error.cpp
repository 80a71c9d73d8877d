/*
 * Turns a DOS error number into its message text, which each DosError takes as its what() text
 * while keeping the number for the error trap.
 */
#include <string>

#include "runtime/dos.h"
#include "runtime/error_numbers.h"

namespace votri {

// The message is looked up from the parameter, since the base class is built before number_ is
// set.
DosError::DosError(int number) : std::runtime_error(DosErrorMessage(number)), number_(number) {}

std::string DosErrorMessage(int number) {
  switch (number) {
    case kBadFileNumber: return "Bad file name or number";
    case kFileNotFound: return "File not found";
    case kBadFileMode: return "Bad file mode";
    case kFileAlreadyOpen: return "File already open";
    case kDeviceIoError: return "Device I/O error";
    case kDiskFull: return "Disk full";
    case kInputPastEnd: return "Input past end of file";
    case kBadFileName: return "Bad file name";
    case kTooManyFiles: return "Too many files";
    case kDeviceUnavailable: return "Device unavailable";
    case kPermissionDenied: return "Permission denied";
    case kDiskNotReady: return "Disk not ready";
    case kDiskMediaError: return "Disk-media error";
    case kPathFileAccess: return "Path/File access error";
    case kPathNotFound: return "Path not found";
    // Numbers without a case still get a text: 63, kBadRecordNumber, ends here.
    default: return "Unprintable error";
  }
}

}  // namespace votri
