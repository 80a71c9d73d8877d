#pragma once
// What the terminal that TERM names can do, from its terminfo entry.
#include <optional>
#include <string>

namespace votri {

// TERM, or the empty text when it is not set.
std::string TerminalName();

// Why the terminal on stdout cannot show the grid: it cannot place the cursor (TERM=dumb),
// or it is unknown; nothing when it can.
std::optional<std::string> TerminalUnfit();

}  // namespace votri
