#include "host/dos/drive_paths.h"

#include "host/dos/errno_errors.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "runtime/dos.h"
#include "runtime/error_numbers.h"

namespace fs = std::filesystem;

namespace votri {
namespace {

constexpr std::size_t kLongestName = 255;  // bytes in one name on Linux file systems
constexpr int kMostLinkHops = 40;          // as the kernel allows before ELOOP

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The characters DOS refuses in a name; a ':' is allowed only after the drive letter.
bool IsForbidden(char c, std::size_t position) {
  if (static_cast<unsigned char>(c) < 32) return true;
  if (c == ':') return position != 1;
  return std::string_view("\"*?<>|").find(c) != std::string_view::npos;
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// The name of an entry of folder that equals name without regard to case, the smallest
// such name when several do.
std::optional<std::string> NameIgnoringCase(const fs::path& folder, const std::string& name) {
  std::optional<std::string> found;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::string entry = it->path().filename().string();
    if (SameIgnoringCase(entry, name) && (!found || entry < *found)) found = entry;
  }
  return found;
}

bool IsUnder(const fs::path& path, const fs::path& root) {
  fs::path relative = path.lexically_relative(root);
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

DrivePaths::DrivePaths(const fs::path& root) : root_(fs::weakly_canonical(fs::absolute(root))) {}

DrivePaths::DosName DrivePaths::Parse(std::string_view dosPath) const {
  if (dosPath.empty()) throw DosError(kBadFileName);
  for (std::size_t i = 0; i < dosPath.size(); ++i) {
    if (IsForbidden(dosPath[i], i)) throw DosError(kBadFileName);
  }
  if (dosPath.size() >= 2 && dosPath[1] == ':') {
    char drive = AsciiLower(dosPath[0]);
    if (drive < 'a' || drive > 'z') throw DosError(kBadFileName);
    if (drive != 'c') throw DosError(kDeviceUnavailable);
    dosPath.remove_prefix(2);
  }
  DosName name;
  if (dosPath.empty() || !IsSeparator(dosPath.front())) name.folders = current_;
  std::size_t start = 0;
  while (start <= dosPath.size()) {
    std::size_t end = start;
    while (end < dosPath.size() && !IsSeparator(dosPath[end])) ++end;
    std::string part(dosPath.substr(start, end - start));
    start = end + 1;
    if (!name.leaf.empty()) name.folders.push_back(std::move(name.leaf));
    name.leaf.clear();
    if (part.size() > kLongestName) throw DosError(kBadFileName);
    if (part == "..") {
      if (!name.folders.empty()) name.folders.pop_back();  // ".." at the root stays there
    } else if (part != ".") {
      name.leaf = std::move(part);
    }
  }
  return name;
}

HostFile DrivePaths::File(std::string_view dosPath) const {
  DosName name = Parse(dosPath);
  if (name.leaf.empty()) throw DosError(kBadFileName);
  fs::path path = InsideDrive(Entry(Folder(name.folders), name.leaf));
  std::error_code error;
  fs::file_status status = fs::status(path, error);
  return HostFile{path, fs::exists(status), fs::is_directory(status)};
}

void DrivePaths::ChangeDirectory(std::string_view dosPath) {
  DosName name = Parse(dosPath);
  if (!name.leaf.empty()) name.folders.push_back(std::move(name.leaf));
  Folder(name.folders);
  current_ = std::move(name.folders);
}

fs::path DrivePaths::Folder(std::vector<std::string>& folders) const {
  std::error_code error;
  if (!fs::is_directory(root_, error)) throw DosError(kPathNotFound);
  fs::path here = root_;
  for (std::string& folder : folders) {
    here = InsideDrive(Entry(here, folder));
    if (!fs::is_directory(here, error)) throw DosError(kPathNotFound);
  }
  return here;
}

// The entry of folder called name: the exact name when it exists, else one that differs
// only in case (name then takes its spelling), else name as written.
fs::path DrivePaths::Entry(const fs::path& folder, std::string& name) const {
  std::error_code error;
  if (fs::exists(fs::symlink_status(folder / name, error))) return folder / name;
  if (std::optional<std::string> existing = NameIgnoringCase(folder, name)) name = *existing;
  return folder / name;
}

// The path with its symbolic links followed (also a link whose target is still to be
// created); refused when it ends outside the drive.
fs::path DrivePaths::InsideDrive(const fs::path& path) const {
  fs::path resolved = path;
  std::error_code error;
  for (int hop = 0; fs::is_symlink(resolved, error); ++hop) {
    if (hop == kMostLinkHops) throw DosError(kPathFileAccess);
    fs::path target = fs::read_symlink(resolved, error);
    if (!error) resolved = fs::weakly_canonical(resolved.parent_path() / target, error);
    if (error) throw DosError(DosNumberForErrno(error.value()));
  }
  if (resolved != root_ && !IsUnder(resolved, root_)) throw DosError(kPermissionDenied);
  return resolved;
}

}  // namespace votri
