/*
 * A variable that is set but empty keeps its empty text, BLASTER too: the default stands in only
 * for one not set.
 */
#include "host/dos/environment.h"

#include <cstdlib>

namespace votri {

std::optional<std::string> LinuxEnvironment(const std::string& name) {
  if (const char* value = std::getenv(name.c_str())) return value;
  return std::nullopt;
}

std::string DosEnvironmentValue(const EnvironmentLookup& lookup, const std::string& name) {
  std::optional<std::string> value = lookup(name);
  if (!value && name == "BLASTER") return kDefaultBlaster;
  return value.value_or("");
}

}  // namespace votri
