#pragma once
// The names of the drive's temporary files and folders, .votri-PID-....tmp, which tell the
// process that made them, so that those left by a process that is gone can be removed.
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace votri {

inline constexpr std::string_view kTempPrefix = ".votri-";
inline constexpr std::string_view kTempSuffix = ".tmp";

// A temporary name of this process: .votri-PID-rest.tmp.
inline std::string TempName(const std::string& rest) {
  return std::string(kTempPrefix) + std::to_string(getpid()) + "-" + rest + std::string(kTempSuffix);
}

// The process that made a temporary file (.votri-PID-....tmp), if the name is one.
inline std::optional<pid_t> TempFileOwner(std::string_view name) {
  if (!name.starts_with(kTempPrefix) || !name.ends_with(kTempSuffix)) return std::nullopt;
  name.remove_prefix(kTempPrefix.size());
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
  if (error != std::errc{} || end == name.data() || *end != '-' || pid <= 0) return std::nullopt;
  return pid;
}

// Whether the name is a temporary one of a process that is gone; this process's own and
// those of live processes are kept.
inline bool LeftByEndedProcess(std::string_view name) {
  const std::optional<pid_t> owner = TempFileOwner(name);
  return owner && *owner != getpid() && kill(*owner, 0) == -1 && errno == ESRCH;
}

}  // namespace votri
