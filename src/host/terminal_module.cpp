// votri-terminal.so: the terminal console on ncurses.
#include "host/device_modules.h"
#include "host/screen/terminal_capability.h"
#include "host/screen/terminal_console.h"
#include "module_stamp.h"

namespace votri {
namespace {

// The terminal is taken over as soon as this is called, not at the first drawing.
std::unique_ptr<ConsoleBackend> OpenTerminal(PollWait& wait) {
  return std::make_unique<TerminalConsole>(wait);
}

}  // namespace
}  // namespace votri

extern "C" const char votri_module_stamp[] = VOTRI_MODULE_STAMP;
// The SDL module exports another type under this name, so a caller must know which library it
// holds.
extern "C" const votri::TerminalModule votri_module = {&votri::TerminalUnfit, &votri::OpenTerminal};
