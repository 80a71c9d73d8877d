#pragma once
// Keys from the page: a browser reports each key press by its name (KeyboardEvent.key) and
// its modifiers, and the web console turns them into keys as a PC keyboard gives them.
#include <string>
#include <string_view>

#include "host/screen/cp437.h"

namespace votri {

struct WebModifiers {
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
};

// The PC key for a key press: a typed character as its code page byte, Ctrl+letter as its
// control code, Enter, Backspace, cursor and function keys as the PC gives them; nothing
// for the rest (a modifier alone, Alt+Enter, a character the code page lacks).
std::string PcKeyForWebKey(std::string_view key, WebModifiers modifiers, const Cp437& codePage);

// True for the key press that switches full screen on and off: Alt+Enter, as in the window.
bool IsWebFullScreenToggle(std::string_view key, WebModifiers modifiers);

}  // namespace votri
