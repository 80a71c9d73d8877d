#pragma once
// One file open on a channel: buffered text reading, writing, binary reads at an offset,
// and for Output the new file that replaces the old one only when it is closed.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/dos.h"
#include "host/dos/drive_paths.h"
#include "host/dos/system_calls.h"

namespace votri {

class OpenFile {
 public:
  // Opens the file in the mode; an Output file is written under tempName in its folder.
  OpenFile(SystemCalls& calls, const HostFile& file, FileMode mode, const std::string& tempName);
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  // Closes without putting an Output file in place.
  ~OpenFile();

  FileMode mode() const { return mode_; }

  bool AtEnd();
  int PeekByte();
  int ReadByte();
  std::size_t ReadText(std::span<char> into);
  void Write(std::string_view bytes);
  std::string ReadAt(std::int64_t offset, std::size_t count);
  std::int64_t Length();

  // Closes the file; an Output file then takes the place of the old one.
  void Close();

 private:
  int OpenRegular(const std::filesystem::path& path, int flags);
  void OpenForOutput(const HostFile& file, const std::string& tempName);
  off_t Size();
  bool FillBuffer();
  void RemoveTemp();

  SystemCalls& calls_;
  FileMode mode_;
  int fd_ = -1;
  std::filesystem::path target_;  // Output: the file to replace
  std::filesystem::path temp_;    // Output: the file being written, empty once removed
  std::vector<char> buffer_;      // Input: bytes read ahead
  std::size_t next_ = 0;
  std::size_t end_ = 0;
};

}  // namespace votri
