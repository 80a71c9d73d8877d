// The drive's system calls on Linux, and under Node: the system's own.
#include "host/dos/system_calls.h"

namespace votri {

std::shared_ptr<SystemCalls> DriveSystemCalls(const std::filesystem::path& /*root*/) {
  return std::make_shared<SystemCalls>();
}

}  // namespace votri
