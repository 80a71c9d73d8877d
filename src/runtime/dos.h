#pragma once
// DOS services the program uses: the current directory, files on numbered channels,
// the environment and the time of day. Every failure is a DosError with its DOS number.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "runtime/program_exit.h"

namespace votri {

// A run-time error carrying the DOS error number (53 file not found, 76 path not found, ...).
// One that no error trap takes ends the program as a fatal error.
class DosError : public std::runtime_error, public Interruption {
 public:
  explicit DosError(int number);
  int number() const { return number_; }
  int exitStatus() const override { return kExitFatal; }

 private:
  int number_;
};

// The message text DOS shows for an error number ("File not found" for 53).
std::string DosErrorMessage(int number);

// The channel the program reads and writes its table files and its word list on.
inline constexpr int kTableChannel = 1;

enum class FileMode {
  kInput,   // read text; 53 when missing
  kOutput,  // write text: a new file that replaces the old one only when closed
  kAppend,  // write text at the end; created when missing
  kBinary,  // read at an offset; short reads give zero bytes; created empty when missing
};

class Dos {
 public:
  virtual ~Dos() = default;

  // Makes a directory such as c:\compiler the current one (76 when it does not exist).
  virtual void ChangeDirectory(const std::string& dosPath) = 0;

  // Channels are file numbers 1 to 255, as in BASIC.
  virtual int FreeFile() = 0;
  virtual void Open(int channel, const std::string& dosPath, FileMode mode) = 0;
  // Closes the channel; an Output file then takes the place of the old file.
  virtual void Close(int channel) = 0;
  // Closes an Output file without putting it in place: the old file stays as it was.
  virtual void Discard(int channel) = 0;
  // Closes every channel; an Output file still open is discarded, as its writing did not
  // finish: only Close puts one in place.
  virtual void CloseAll() = 0;
  virtual bool IsOpen(int channel) const = 0;
  // Keeps the file from ever being opened for Output (75 from then on): the program's own
  // files, which a SAVE under their name would destroy. Appending stays allowed.
  virtual void KeepFromOutput(const std::string& dosPath) = 0;

  // Text reading: true when no byte is left (52 when nothing is open on the channel).
  virtual bool AtEnd(int channel) = 0;
  // The next byte without taking it, or -1 at the end of the file.
  virtual int PeekByte(int channel) = 0;
  // The next byte, or -1 at the end of the file.
  virtual int ReadByte(int channel) = 0;
  // The next bytes in bulk, as many as fit in into and are at hand; 0 only at the end of
  // the file. Reading goes on from there by byte or in bulk alike.
  virtual std::size_t ReadText(int channel, std::span<char> into) = 0;

  // Writes bytes as they are (52 not open, 54 opened for reading, 61 disk full).
  virtual void Write(int channel, std::string_view bytes) = 0;

  // Binary reading: count bytes from offset; bytes past the end read as zero.
  virtual std::string ReadAt(int channel, std::int64_t offset, std::size_t count) = 0;
  // How many bytes the file holds, open in any mode (LOF).
  virtual std::int64_t Length(int channel) = 0;

  // The DOS environment: the empty text when the variable is not set.
  virtual std::string Environment(const std::string& name) = 0;

  // Seconds since midnight, with the resolution of the PC clock tick (about 55 ms).
  virtual double TimeOfDay() = 0;
};

}  // namespace votri
