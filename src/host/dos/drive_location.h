#pragma once
// Where drive C: lives on Linux, the fill of its default folder from the installed voice
// bank, and the hint for a drive that has none of it.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "host/dos/environment.h"

namespace votri {

// The folder of the running executable; empty when the system does not say.
std::filesystem::path ExecutableFolder();

// The voice bank: <executableFolder>/../share/votri when it exists (never relative to the
// working folder: not for an empty executableFolder), else the installed data folder when it
// exists, else the source tree's data folder.
std::filesystem::path FindVoiceBank(const std::filesystem::path& executableFolder);

// A --drive-c folder that does not exist or is no folder: a wrong argument.
struct BadDriveOption : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The folder for c:\: the one named by --drive-c (option), which must be a folder (else
// BadDriveOption), else $VOTRI_DRIVE_C, each used as it is; else
// ${XDG_DATA_HOME:-$HOME/.local/share}/votri/C, which is created and filled from voiceBank
// when it does not exist yet, and given the voice bank's folders again when they are gone
// (its COMPILER folder deleted, say). Throws std::runtime_error with a one-line message
// when no folder can be found or made.
std::filesystem::path LocateDriveC(const std::optional<std::filesystem::path>& option,
                                   const EnvironmentLookup& environment,
                                   const std::filesystem::path& voiceBank);

// When the drive has no COMPILER folder, whatever its case (the program then stops at
// start-up with "Path not found"): one line that names the drive's folder and says how to
// fill it from voiceBank.
std::optional<std::string> MissingCompilerHint(const std::filesystem::path& root,
                                               const std::filesystem::path& voiceBank);

}  // namespace votri
