#pragma once
// The program's error handler: a file error is reported with the table file's name and the
// flow goes on with its next step; any other error is reported and everything running is
// abandoned to the start of a chat turn.
#include "runtime/error_trap.h"

namespace votri {

class Console;
class Dos;
class Speaker;
struct TableFileState;

class ProgramErrorHandler : public ErrorHandler {
 public:
  ProgramErrorHandler(Console& console, Dos& dos, Speaker& speaker, TableFileState& file)
      : console_(console), dos_(dos), speaker_(speaker), file_(file) {}

  void HandleError(int number) override;

 private:
  void ReportFileError();
  [[noreturn]] void ReportAndAbandon(int number);
  void ReleaseTableChannel();

  Console& console_;
  Dos& dos_;
  Speaker& speaker_;
  TableFileState& file_;
};

}  // namespace votri
