#pragma once
// The keyboard as the program sees it: keys are one byte, or 0 followed by a PC scan code.
#include <chrono>
#include <optional>
#include <string>

#include "runtime/program_exit.h"

namespace votri {

inline constexpr char kCtrlC = 0x03;
inline constexpr char kEnter = 0x0D;
inline constexpr char kBackspace = 0x08;
inline constexpr char kTab = 0x09;
inline constexpr char kEscape = 0x1B;
// Scan codes of the extended keys the line editor knows (each follows a 0 byte).
inline constexpr unsigned char kScanLeft = 0x4B;
inline constexpr unsigned char kScanRight = 0x4D;
inline constexpr unsigned char kScanHome = 0x47;
inline constexpr unsigned char kScanEnd = 0x4F;
inline constexpr unsigned char kScanDelete = 0x53;

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // The next key; waits, without spinning, until there is one. Throws InputEnded.
  virtual std::string WaitKey() = 0;
  // A waiting key, or the empty text when none is waiting; never waits.
  virtual std::string PollKey() = 0;
  // Waits at most timeout for a key to be waiting and gives it, leaving it unread.
  virtual std::optional<std::string> KeyWaiting(std::chrono::milliseconds timeout) = 0;
  // Asked between the status reads of a sound: true, once, when a Ctrl+C has come that
  // breaks the program now (the sound has been stopped by then). Throws as the end of
  // the program when it was told to end (a signal, the window closed). Never waits.
  virtual bool BreakRequested() { return false; }
  // Throws away keys already typed (a stream has none).
  virtual void DiscardTypeAhead() {}
};

}  // namespace votri
