/*
 * Makes a new folder under the system's temporary directory, resolves the given paths below it and
 * removes it at the end; DosErrorOf turns a raised DosError into its number and lets other
 * exceptions through.
 */
#include "support/temp_drive.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "runtime/dos.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace votri::testing {

TempDrive::TempDrive() {
  std::string pattern = (fs::temp_directory_path() / "votri-test-XXXXXX").string();
  // mkdtemp fills in the X's in place, so pattern then holds the real path.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
  root_ = pattern;
}

TempDrive::~TempDrive() {
  std::error_code error;
  // Uses the overload with an error code, since a throw leaving a destructor would end the test
  // program.
  fs::remove_all(root_, error);
}

void TempDrive::Write(const fs::path& relative, std::string_view bytes) const {
  WriteFileBytes(root_ / relative, bytes);
}

std::string TempDrive::Read(const fs::path& relative) const {
  return FileBytes(root_ / relative);
}

bool TempDrive::Exists(const fs::path& relative) const {
  // symlink_status does not follow a link, so a dangling one counts as existing.
  return fs::exists(fs::symlink_status(root_ / relative));
}

std::vector<std::string> TempDrive::Names(const fs::path& relative) const {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(root_ / relative)) {
    names.push_back(entry.path().filename().string());
  }
  std::ranges::sort(names);
  return names;
}

int DosErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const DosError& error) {
    return error.number();
  }
  return 0;
}

}  // namespace votri::testing
