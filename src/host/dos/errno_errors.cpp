/*
 * Turns errno into the DOS error numbers; several causes share one number, and a value not listed
 * becomes kDeviceIoError.
 */
#include <cerrno>

#include "host/dos/errno_errors.h"
#include "runtime/dos.h"
#include "runtime/error_numbers.h"

namespace votri {

int DosNumberForErrno(int error) {
  switch (error) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR: return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kDiskFull;
    case ENAMETOOLONG:
    case EILSEQ: return kBadFileName;
    case EMFILE:
    case ENFILE: return kTooManyFiles;
    case EISDIR:
    case ELOOP: return kPathFileAccess;
    default: return kDeviceIoError;
  }
}

// Reads errno only now, so nothing that may change it can run after the failed call.
void ThrowForErrno() { throw DosError(DosNumberForErrno(errno)); }

}  // namespace votri
