#pragma once
// `votri say`: the program's voice for any text, on the same drive C and card as the
// program.
#include <string>
#include <vector>

namespace votri {

// Runs the command with the arguments after "say" (args[0] is the program's name) and
// gives the exit status. Throws what the host's set-up throws (BadDriveOption, ...).
int RunSayCommand(const std::vector<std::string>& args);

}  // namespace votri
