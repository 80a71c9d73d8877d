#pragma once
// The program's error handler: a file error is reported with the table file's name and the
// flow goes on with its next step; any other error is reported and everything running is
// abandoned to the start of a chat turn.
#include <string>

#include "runtime/error_trap.h"

namespace votri {

class Console;
class Dos;
class Speaker;

class ProgramErrorHandler : public ErrorHandler {
 public:
  // fileName is the table file the last SAVE or LOAD named, as it stands when an error comes.
  ProgramErrorHandler(Console& console, Dos& dos, Speaker& speaker, const std::string& fileName)
      : console_(console), dos_(dos), speaker_(speaker), fileName_(fileName) {}

  void HandleError(int number) override;

 private:
  void ReportFileError();
  [[noreturn]] void ReportAndAbandon(int number);
  void ReleaseTableChannel();

  Console& console_;
  Dos& dos_;
  Speaker& speaker_;
  const std::string& fileName_;
};

}  // namespace votri
