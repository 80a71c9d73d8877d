#include "host/dos/drive_location.h"

#include "host/dos/drive_fill.h"

#include <stdexcept>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace votri {
namespace {

// A variable that is set to something; an empty one counts as not set.
std::optional<std::string> Setting(const EnvironmentLookup& environment, const char* name) {
  std::optional<std::string> value = environment(name);
  if (value && value->empty()) return std::nullopt;
  return value;
}

// A relative XDG_DATA_HOME is ignored, as the XDG base directories are, and a relative HOME
// is refused like a missing one: drive C: would otherwise move with the current folder.
fs::path DataHome(const EnvironmentLookup& environment) {
  std::optional<std::string> xdg = Setting(environment, "XDG_DATA_HOME");
  if (xdg && fs::path(*xdg).is_absolute()) return *xdg;
  std::optional<std::string> home = Setting(environment, "HOME");
  if (!home) throw std::runtime_error("cannot find drive C: HOME is not set; use --drive-c DIR");
  if (!fs::path(*home).is_absolute()) {
    throw std::runtime_error("cannot find drive C: HOME is not an absolute path; use --drive-c DIR");
  }
  return fs::path(*home) / ".local" / "share";
}

// The path as one word for the shell.
std::string ShellQuoted(const fs::path& path) {
  std::string quoted = "'";
  // A quote inside closes the quoted word, adds an escaped quote and opens it again: it's becomes
  // 'it'\''s'.
  for (char c : path.string()) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

fs::path ExecutableFolder() {
  std::error_code error;
  fs::path executable = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : executable.parent_path();
}

fs::path FindVoiceBank(const fs::path& executableFolder) {
  std::error_code error;
  if (!executableFolder.empty()) {
    // The ".." is dropped by text alone, so /usr/bin gives /usr/share/votri.
    fs::path beside = (executableFolder / ".." / "share" / "votri").lexically_normal();
    if (fs::is_directory(beside, error)) return beside;
  }
  if (fs::is_directory(VOTRI_INSTALLED_DATA, error)) return VOTRI_INSTALLED_DATA;
  // Returned without a check; FillNewDrive throws when no folder is there.
  return VOTRI_SOURCE_DATA;
}

fs::path LocateDriveC(const std::optional<fs::path>& option, const EnvironmentLookup& environment,
                      const fs::path& voiceBank) {
  if (option) {
    std::error_code error;
    const fs::file_status status = fs::status(*option, error);
    if (!fs::is_directory(status)) {
      throw BadDriveOption("--drive-c " + ShellQuoted(*option) +
                           (fs::exists(status) ? ": not a folder" : ": no such folder"));
    }
    return fs::absolute(*option);
  }
  if (std::optional<std::string> named = Setting(environment, "VOTRI_DRIVE_C")) {
    return fs::absolute(*named);
  }
  fs::path folder = DataHome(environment) / "votri" / "C";
  std::error_code error;
  fs::file_status status = fs::status(folder, error);
  if (!fs::exists(status)) {
    // Creates the missing parent folders too, so a fresh home needs no preparation.
    FillNewDrive(folder, voiceBank);
  } else if (!fs::is_directory(status)) {
    throw std::runtime_error("drive C: " + folder.string() + " is not a folder");
  } else {
    CompleteDrive(folder, voiceBank);
  }
  return folder;
}

std::optional<std::string> MissingCompilerHint(const fs::path& root, const fs::path& voiceBank) {
  std::error_code error;
  const std::optional<fs::path> compiler = FindEntryIgnoringCase(root, "compiler");
  // A plain file called compiler does not count, so the hint is still given.
  if (compiler && fs::is_directory(*compiler, error)) return std::nullopt;
  // The trailing "." makes cp copy what the voice bank holds, not the folder itself, and -n keeps
  // files already in the drive.
  const std::string fill = "cp -rn " + ShellQuoted(voiceBank / ".") + " " + ShellQuoted(root);
  const fs::file_status status = fs::status(root, error);
  // Tested first, because neither mkdir -p nor cp could fill a root that is a plain file; this
  // message therefore offers no command.
  if (fs::exists(status) && !fs::is_directory(status)) {
    return "votri: the drive C: folder " + ShellQuoted(root) + " is not a folder";
  }
  if (!fs::exists(status)) {
    return "votri: the drive C: folder " + ShellQuoted(root) +
           " does not exist; to make it and fill it: mkdir -p " + ShellQuoted(root) + " && " + fill;
  }
  return "votri: the drive C: folder " + ShellQuoted(root) +
         " has no COMPILER folder; to fill it: " + fill;
}

}  // namespace votri
