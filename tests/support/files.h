#pragma once
// Whole files as bytes, for tests that look at what the program wrote.
#include <filesystem>
#include <string>
#include <string_view>

namespace votri::testing {

// The bytes of the file; the empty text when it cannot be read.
std::string FileBytes(const std::filesystem::path& path);
// Writes the bytes exactly, making the file's folders.
void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace votri::testing
