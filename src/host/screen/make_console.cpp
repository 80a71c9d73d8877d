// The consoles of the Linux host, and the one auto stands for.
#include <unistd.h>

#include "host/screen/console_choice.h"
#include "host/screen/stream_console.h"
#include "host/screen/terminal_capability.h"
#include "host/screen/terminal_console.h"
#include "host/screen/window_console.h"

namespace votri {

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
