#include "host/screen/console_choice.h"

#include <unistd.h>

#include "host/screen/stream_console.h"
#include "host/screen/terminal_capability.h"
#include "host/screen/terminal_console.h"
#include "host/screen/window_console.h"

namespace votri {

std::optional<ConsoleKind> ParseConsoleKind(std::string_view name) {
  if (name == "auto") return ConsoleKind::kAuto;
  if (name == "stream") return ConsoleKind::kStream;
  if (name == "terminal") return ConsoleKind::kTerminal;
  if (name == "window") return ConsoleKind::kWindow;
  return std::nullopt;
}

// A terminal that cannot place the cursor (TERM=dumb) gets the stream, which it can show.
ConsoleKind ResolveConsoleKind(ConsoleKind kind) {
  if (kind != ConsoleKind::kAuto) return kind;
  return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) && !TerminalUnfit()
             ? ConsoleKind::kTerminal
             : ConsoleKind::kStream;
}

std::unique_ptr<ConsoleBackend> MakeConsoleBackend(ConsoleKind kind, PollWait& wait) {
  switch (ResolveConsoleKind(kind)) {
    case ConsoleKind::kTerminal: return std::make_unique<TerminalConsole>(wait);
    case ConsoleKind::kWindow: return std::make_unique<WindowConsole>(wait);
    default: return std::make_unique<StreamConsole>(STDIN_FILENO, STDOUT_FILENO, wait);
  }
}

}  // namespace votri
