#include "host/dos/drive_location.h"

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

fs::path DataHome(const EnvironmentLookup& environment) {
  std::optional<std::string> xdg = Setting(environment, "XDG_DATA_HOME");
  if (xdg && fs::path(*xdg).is_absolute()) return *xdg;
  std::optional<std::string> home = Setting(environment, "HOME");
  if (!home) throw std::runtime_error("cannot find drive C: HOME is not set; use --drive-c DIR");
  return fs::path(*home) / ".local" / "share";
}

[[noreturn]] void FailOn(const std::string& what, const fs::path& path, std::error_code error) {
  throw std::runtime_error(what + " " + path.string() + ": " + error.message());
}

// A default folder made for the first time; removed again when it cannot be filled, so
// that the next run tries once more.
void CreateFilled(const fs::path& folder, const fs::path& voiceBank) {
  std::error_code error;
  if (!fs::is_directory(voiceBank, error)) {
    throw std::runtime_error("cannot fill drive C: no voice bank at " + voiceBank.string());
  }
  if (!fs::create_directories(folder, error) && error) {
    FailOn("cannot create the drive C: folder", folder, error);
  }
  try {
    FillFromVoiceBank(folder, voiceBank);
  } catch (const std::runtime_error&) {
    fs::remove_all(folder, error);
    throw;
  }
}

}  // namespace

fs::path ExecutableFolder() {
  std::error_code error;
  fs::path executable = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::current_path() : executable.parent_path();
}

fs::path FindVoiceBank(const fs::path& executableFolder) {
  std::error_code error;
  fs::path beside = (executableFolder / ".." / "share" / "votri").lexically_normal();
  if (fs::is_directory(beside, error)) return beside;
  if (fs::is_directory(VOTRI_INSTALLED_DATA, error)) return VOTRI_INSTALLED_DATA;
  return VOTRI_SOURCE_DATA;
}

fs::path LocateDriveC(const std::optional<fs::path>& option, const EnvironmentLookup& environment,
                      const fs::path& voiceBank) {
  if (option) return fs::absolute(*option);
  if (std::optional<std::string> named = Setting(environment, "VOTRI_DRIVE_C")) {
    return fs::absolute(*named);
  }
  fs::path folder = DataHome(environment) / "votri" / "C";
  std::error_code error;
  fs::file_status status = fs::status(folder, error);
  if (!fs::exists(status)) {
    CreateFilled(folder, voiceBank);
  } else if (!fs::is_directory(status)) {
    throw std::runtime_error("drive C: " + folder.string() + " is not a folder");
  }
  return folder;
}

void FillFromVoiceBank(const fs::path& folder, const fs::path& voiceBank) {
  std::error_code error;
  fs::copy(voiceBank, folder, fs::copy_options::recursive | fs::copy_options::skip_existing,
           error);
  if (error) FailOn("cannot fill the drive C: folder", folder, error);
}

}  // namespace votri
