/*
 * Reads and writes whole files in binary mode, so line ends pass through unchanged.
 */
#include "support/files.h"

#include <fstream>
#include <iterator>

namespace votri::testing {

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes) {
  // A bare file name has no parent path, and so no folder to make.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace votri::testing
