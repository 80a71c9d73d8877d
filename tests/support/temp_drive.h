#pragma once
// A fresh folder for one test to stand for drive C:, removed with all it holds afterwards.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace votri::testing {

class TempDrive {
 public:
  TempDrive();
  ~TempDrive();
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;

  const std::filesystem::path& root() const { return root_; }

  // Writes the bytes exactly to a file below the root, making its folders.
  void Write(const std::filesystem::path& relative, std::string_view bytes) const;
  // The bytes of a file below the root.
  std::string Read(const std::filesystem::path& relative) const;
  bool Exists(const std::filesystem::path& relative) const;
  // The names in a folder below the root, sorted.
  std::vector<std::string> Names(const std::filesystem::path& relative = {}) const;

 private:
  std::filesystem::path root_;
};

// The number of the DosError the action raises, 0 when it raises none.
int DosErrorOf(const std::function<void()>& action);

}  // namespace votri::testing
