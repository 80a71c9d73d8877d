#pragma once
// Where `votri say -o` puts the sound: the card's capture is kept in memory, then written to
// a file beside the named one and renamed into place only when it is whole (or written to
// standard output), so that a failure leaves nothing half-written under the name.
// A name that is no regular file (a device such as /dev/null, a named pipe) is written
// into, never replaced.
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/pc/wave_capture.h"

namespace votri {

// The output cannot be written: one line naming it and why.
struct SayOutputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class SayOutput {
 public:
  // target is a file name or "-"; rate, when given, is the 16-bit rate to write at. Throws
  // SayOutputError when no file can be made beside it.
  SayOutput(std::string target, std::optional<int> rate);
  ~SayOutput();
  SayOutput(const SayOutput&) = delete;
  SayOutput& operator=(const SayOutput&) = delete;

  // Where the card's capture is to be kept.
  std::shared_ptr<SoundCapture> capture() const { return capture_; }
  // Once the card is done: writes the target from the capture. Throws SayOutputError.
  void Commit();

 private:
  using Pieces = std::vector<std::string_view>;

  [[noreturn]] void Fail(const std::string& why) const;
  std::string ResampledWave() const;
  void WriteInto(int fd, const Pieces& pieces) const;
  void WriteBeside(const Pieces& pieces);

  std::string target_;
  std::optional<int> rate_;
  std::shared_ptr<WaveInMemory> capture_ = std::make_shared<WaveInMemory>();
  std::filesystem::path written_;  // the file made beside the target, renamed into it
  int into_ = -1;  // the target opened, when it is no regular file
};

}  // namespace votri
