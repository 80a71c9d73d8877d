/*
 * Matches a console's name exactly, in lower case, to its kind; other text, the empty one
 * included, gives nullopt.
 */
#include "host/screen/console_choice.h"

namespace votri {

std::optional<ConsoleKind> ParseConsoleKind(std::string_view name) {
  if (name == "auto") return ConsoleKind::kAuto;
  if (name == "stream") return ConsoleKind::kStream;
  if (name == "terminal") return ConsoleKind::kTerminal;
  if (name == "window") return ConsoleKind::kWindow;
  return std::nullopt;
}

}  // namespace votri
