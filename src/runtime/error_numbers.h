#pragma once
// The DOS error numbers, by the names the program gives them.

namespace votri {

inline constexpr int kBadFileNumber = 52;      // "Bad file name or number"
inline constexpr int kFileNotFound = 53;       // "File not found"
inline constexpr int kBadFileMode = 54;        // "Bad file mode"
inline constexpr int kFileAlreadyOpen = 55;    // "File already open"
inline constexpr int kDeviceIoError = 57;      // "Device I/O error"
inline constexpr int kDiskFull = 61;           // "Disk full"
inline constexpr int kInputPastEnd = 62;       // "Input past end of file"
inline constexpr int kBadRecordNumber = 63;    // a negative offset; no message of its own
inline constexpr int kBadFileName = 64;        // "Bad file name"
inline constexpr int kTooManyFiles = 67;       // "Too many files"
inline constexpr int kDeviceUnavailable = 68;  // "Device unavailable"
inline constexpr int kPermissionDenied = 70;   // "Permission denied"
inline constexpr int kDiskNotReady = 71;       // "Disk not ready"
inline constexpr int kDiskMediaError = 72;     // "Disk-media error"
inline constexpr int kPathFileAccess = 75;     // "Path/File access error"
inline constexpr int kPathNotFound = 76;       // "Path not found"

}  // namespace votri
