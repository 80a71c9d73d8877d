#pragma once
// Where drive C: lives on Linux, and the first-run fill of its default folder from the
// installed voice bank.
#include <filesystem>
#include <optional>

#include "host/dos/environment.h"

namespace votri {

// The folder of the running executable.
std::filesystem::path ExecutableFolder();

// The voice bank: <executableFolder>/../share/votri when it exists, else the installed data
// folder when it exists, else the source tree's data folder.
std::filesystem::path FindVoiceBank(const std::filesystem::path& executableFolder);

// The folder for c:\: the one named by --drive-c (option), else $VOTRI_DRIVE_C, each used
// as it is; else ${XDG_DATA_HOME:-$HOME/.local/share}/votri/C, which is created and filled
// from voiceBank when it does not exist yet. Throws std::runtime_error with a one-line
// message when no folder can be found or made.
std::filesystem::path LocateDriveC(const std::optional<std::filesystem::path>& option,
                                   const EnvironmentLookup& environment,
                                   const std::filesystem::path& voiceBank);

// Copies everything in voiceBank into folder, keeping every file already there.
void FillFromVoiceBank(const std::filesystem::path& folder,
                       const std::filesystem::path& voiceBank);

}  // namespace votri
