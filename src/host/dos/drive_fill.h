#pragma once
// Filling the default drive C: from the voice bank: a new drive all at once, so that runs
// started together, or one killed part way, never see half of it; and a drive that lacks
// what the voice bank holds completed without touching what is there.
#include <filesystem>
#include <optional>
#include <string>

namespace votri {

// The entry of folder with that name, whatever its case, as DOS names match.
std::optional<std::filesystem::path> FindEntryIgnoringCase(const std::filesystem::path& folder,
                                                           const std::string& name);

// Makes folder, which does not exist, holding the voice bank's COMPILER folder: it is filled
// in a temporary folder beside it and renamed into place. When another run put its drive
// there first, that one is used. Throws std::runtime_error with a one-line message when it
// cannot be made; nothing is left behind then.
void FillNewDrive(const std::filesystem::path& folder, const std::filesystem::path& voiceBank);

// Gives an existing default drive the voice bank's COMPILER folder when it has none, and
// completes one that an interrupted fill of an older version left half made (a drive that
// was never marked as filled whole). Nothing there is overwritten, whatever the case of its
// names. Throws std::runtime_error with a one-line message on failure.
void CompleteDrive(const std::filesystem::path& folder, const std::filesystem::path& voiceBank);

}  // namespace votri
