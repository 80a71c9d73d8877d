#pragma once
// Where `votri say -o` puts the sound: the card's capture is made in a temporary file, then
// written to a file beside the named one and renamed into place only when it is whole (or
// copied to standard output), so that a failure leaves nothing half-written under the name.
// A name that is no regular file (a device such as /dev/null, a named pipe) is written
// into, never replaced.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace votri {

// The output cannot be written: one line naming it and why.
struct SayOutputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class SayOutput {
 public:
  // target is a file name or "-"; rate, when given, is the 16-bit rate to write at. Throws
  // SayOutputError when no file can be made beside it, or for the capture.
  SayOutput(std::string target, std::optional<int> rate);
  ~SayOutput();
  SayOutput(const SayOutput&) = delete;
  SayOutput& operator=(const SayOutput&) = delete;

  // The file the card's capture is to be written to.
  const std::filesystem::path& capturePath() const { return capture_; }
  // Once the capture is complete: writes the target from it. Throws SayOutputError.
  void Commit();

 private:
  [[noreturn]] void Fail(const std::string& why) const;
  std::string ResampledWave(const std::string& capture) const;
  void WriteInto(int fd, const std::string& bytes) const;
  void WriteBeside(const std::string& bytes);

  std::string target_;
  std::optional<int> rate_;
  std::filesystem::path capture_;
  std::filesystem::path written_;  // the file made beside the target, renamed into it
  int into_ = -1;  // the target opened, when it is no regular file
};

}  // namespace votri
