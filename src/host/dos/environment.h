#pragma once
// Where environment variables come from: the Linux environment, or whatever a test gives.
#include <functional>
#include <optional>
#include <string>

namespace votri {

// The value of a variable, or nothing when it is not set at all.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

std::optional<std::string> LinuxEnvironment(const std::string& name);

// The card's own setting, which the DOS environment holds when Linux has no BLASTER.
inline constexpr const char* kDefaultBlaster = "A220 I5 D1 T4";

// A variable of the DOS environment: as Linux has it, BLASTER's default when Linux has
// none, the empty text for anything else not set.
std::string DosEnvironmentValue(const EnvironmentLookup& lookup, const std::string& name);

}  // namespace votri
