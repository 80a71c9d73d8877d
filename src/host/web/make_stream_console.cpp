// The console of a WebAssembly build: the page's in a browser; under Node, the stream over its
// standard streams. The engine has no terminal and no window.
#include <unistd.h>

#include <stdexcept>

#include "host/screen/console_choice.h"
#include "host/screen/stream_console.h"
#include "host/web/browser_page.h"

namespace votri {

ConsoleKind ResolveConsoleKind(ConsoleKind kind) {
  return kind == ConsoleKind::kAuto ? ConsoleKind::kStream : kind;
}

std::unique_ptr<ConsoleBackend> MakeConsoleBackend(ConsoleKind kind, PollWait& wait) {
  if (PageIsPresent()) return std::make_unique<BrowserConsole>(wait);
  switch (ResolveConsoleKind(kind)) {
    case ConsoleKind::kTerminal: throw std::runtime_error("no terminal console in this build");
    case ConsoleKind::kWindow: throw std::runtime_error("no window console in this build");
    default: return std::make_unique<StreamConsole>(STDIN_FILENO, STDOUT_FILENO, wait);
  }
}

}  // namespace votri
