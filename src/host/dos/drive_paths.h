#pragma once
// How DOS names on drive C: map onto the folder that stands for its root: the drive
// letter, both separators, the current directory, names matched without regard to case,
// and no way out above the root, neither through ".." nor through a symbolic link.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace votri {

// Where a DOS file name lands: the Linux path, with every symbolic link resolved.
struct HostFile {
  std::filesystem::path path;
  bool exists = false;
  bool isDirectory = false;
};

class DrivePaths {
 public:
  explicit DrivePaths(const std::filesystem::path& root);

  // The file a DOS name stands for. Its folder must exist (76); a name DOS forbids gives 64,
  // a link that leads out of the drive 70.
  HostFile File(std::string_view dosPath) const;
  // Makes the folder named the current one (76 when it is missing).
  void ChangeDirectory(std::string_view dosPath);

  const std::filesystem::path& root() const { return root_; }

 private:
  struct DosName {
    std::vector<std::string> folders;  // from the root down
    std::string leaf;                  // the last component, empty when the name ends there
  };
  DosName Parse(std::string_view dosPath) const;
  // Walks the folders from the root; fills in the names as they exist.
  std::filesystem::path Folder(std::vector<std::string>& folders) const;
  std::filesystem::path Entry(const std::filesystem::path& folder, std::string& name) const;
  std::filesystem::path InsideDrive(const std::filesystem::path& path) const;

  std::filesystem::path root_;
  std::vector<std::string> current_;
};

}  // namespace votri
