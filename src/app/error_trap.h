#pragma once
// The program's one error trap. While it is armed, a run-time error goes to ErrorHandler:
// a file error is reported and the flow goes on with its next step; any other error is
// reported and everything running is abandoned to the start of a chat turn. While it is
// not armed, an error ends the program through FatalStop with the error's message.
#include <functional>
#include <string>
#include <string_view>

namespace votri {

class Console;
class Dos;
class Speaker;

// Thrown by the trap to abandon everything running and continue at the chat prompt.
struct AbandonToChat {};

class ErrorTrap {
 public:
  ErrorTrap(Console& console, Dos& dos, Speaker& speaker);

  void Arm() { armed_ = true; }
  void Disarm() { armed_ = false; }
  bool armed() const { return armed_; }

  // Runs one step of the flow. A DosError inside it goes to ErrorHandler when the trap is
  // armed (returning normally after a file error), else ends the program; where names
  // the step in the stop message.
  void Step(const std::function<void()>& step, std::string_view where = {});

  // The table file's path and flag that ErrorHandler reports and clears.
  std::string fileName;
  bool fileOk = true;
  // The table-file channel; an abandoned command's file is closed on it.
  static constexpr int kTableChannel = 1;

 private:
  void ErrorHandler(int number);
  void ReportFileError();
  [[noreturn]] void ReportAndAbandon(int number);
  void ReleaseTableChannel();

  Console& console_;
  Dos& dos_;
  Speaker& speaker_;
  bool armed_ = false;
  bool handling_ = false;
};

}  // namespace votri
