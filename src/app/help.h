#pragma once
// The help screen: one spoken sentence and two pages explaining the menu commands.
// Shown from the command menu (HELP) and from the chat (the statement HELP).

namespace votri {

class Console;
class Speaker;

// Speaks the sentence, shows both pages with a pause after each, clears and returns.
void ShowHelp(Console& console, Speaker& speaker);

}  // namespace votri
