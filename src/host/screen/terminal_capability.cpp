/*
 * Looks up cursor addressing in terminfo and words the refusal for the user.
 */
#include "host/screen/terminal_capability.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

namespace votri {

std::string TerminalName() {
  const char* term = std::getenv("TERM");
  return term ? term : "";
}

std::optional<std::string> TerminalUnfit() {
  int error = 0;
  // Given a non-null error pointer, setupterm returns on failure instead of exiting the program.
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) {
    return "this terminal cannot be used (TERM=" + TerminalName() + ")";
  }
  const char* move = tigetstr("cup");
  // tigetstr returns null for an absent capability, -1 for a non-string one.
  const bool placesCursor = move != nullptr && move != reinterpret_cast<const char*>(-1);
  del_curterm(cur_term);
  if (placesCursor) return std::nullopt;
  return "the terminal console needs a terminal that can place the cursor (TERM=" +
         TerminalName() + "); use --console stream";
}

}  // namespace votri
