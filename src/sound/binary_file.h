#pragma once
// A file open for binary reading on a free DOS channel for as long as the object lives,
// so that it is closed on every way out of the code that reads it.
#include <cstdint>
#include <string>

#include "runtime/dos.h"

namespace votri {

class BinaryFile {
 public:
  BinaryFile(Dos& dos, const std::string& name) : dos_(dos), channel_(dos.FreeFile()) {
    dos_.Open(channel_, name, FileMode::kBinary);
  }
  ~BinaryFile() {
    // Only reached with the file still open when an error is already on its way out.
    try {
      Close();
    } catch (const DosError&) {
    }
  }
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;

  std::string ReadAt(std::int64_t offset, std::size_t count) {
    return dos_.ReadAt(channel_, offset, count);
  }
  std::int64_t Length() { return dos_.Length(channel_); }
  void Close() {
    if (open_) {
      open_ = false;
      dos_.Close(channel_);
    }
  }

 private:
  Dos& dos_;
  int channel_;
  bool open_ = true;
};

}  // namespace votri
