#pragma once
// How the host's parts are closed at the end of a run, the program's or votri say's.
#include "host/dos/drive.h"
#include "host/pc/pc.h"
#include "host/screen/console_backend.h"
#include "runtime/program_exit.h"

namespace votri {

// Closes every file, completes the capture and gives the terminal back. The status is the
// run's, unless giving the console back ends the program otherwise (its output failed),
// or a run that ended well lost its capture (a full disk).
inline int CloseHostParts(Drive& drive, Pc& pc, ConsoleBackend& backend, int status) {
  drive.CloseAll();
  if (!pc.Finish() && status == kExitNormal) status = kExitFatal;
  try {
    backend.Restore();
  } catch (const Interruption& end) {
    return end.exitStatus();
  }
  return status;
}

}  // namespace votri
