#pragma once
// How a failed system call maps onto the DOS error numbers.

namespace votri {

// The DOS number for an errno value of a failed call on a file whose folder exists.
int DosNumberForErrno(int error);

// Throws the DosError for the current errno.
[[noreturn]] void ThrowForErrno();

}  // namespace votri
