// Any DOS name on a drive with folders, files and symbolic links, some leading out of it:
// a change of directory by the first line, then the file named by the rest. Whatever is
// named, it lands inside the drive or is refused with a DOS error.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fuzz/fuzz_input.h"
#include "host/dos/drive_paths.h"
#include "runtime/dos.h"

namespace fs = std::filesystem;

namespace {

fs::path MakeDrive() {
  const fs::path root = fs::temp_directory_path() / ("votri-fuzz-drive-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "compiler" / "SPKFILES");
  fs::create_directories(root / "Deep" / "er");
  std::ofstream(root / "compiler" / "Words.dat") << "HI,hI\r\n";
  std::ofstream(root / "compiler" / "a.wav") << "x";
  fs::create_directory_symlink("..", root / "compiler" / "up");
  fs::create_directory_symlink("/", root / "out");
  fs::create_directory_symlink("../compiler", root / "Deep" / "back");
  fs::create_symlink("loop", root / "loop");
  fs::create_symlink("/etc/passwd", root / "compiler" / "P.DAT");
  return fs::canonical(root);
}

// Removed when the fuzzer ends.
struct ScratchDrive {
  fs::path root = MakeDrive();
  ~ScratchDrive() { fs::remove_all(root); }
};

bool Inside(const fs::path& path, const fs::path& root) {
  const fs::path relative = path.lexically_normal().lexically_relative(root);
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace votri;
  static const ScratchDrive drive;
  const std::string text = fuzz::Text(data, size);
  const std::size_t line = text.find('\n');
  DrivePaths paths(drive.root);
  try {
    if (line != std::string::npos) paths.ChangeDirectory(text.substr(0, line));
  } catch (const DosError&) {
  }
  try {
    const HostFile file = paths.File(line == std::string::npos ? text : text.substr(line + 1));
    fuzz::Require(Inside(file.path, drive.root), "a file outside the drive");
  } catch (const DosError&) {
  }
  return 0;
}
