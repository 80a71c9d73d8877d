#pragma once
// Runs the real program in its stream console: stdin from a text, stdout and stderr
// captured, a fresh drive C folder of the test's own, and a time limit so that a hang
// fails the test instead of stopping the suite.
#include <filesystem>
#include <string>
#include <vector>

namespace votri::testing {

struct RunResult {
  std::string out;
  std::string err;
  int status = -1;  // the exit status, or 128 + signal
};

// A scratch folder removed when the object goes away.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Runs VOTRI_BINARY with the arguments, feeding input on stdin. extraEnv entries are
// NAME=VALUE; BLASTER is removed from the environment unless given there. A
// fileSizeLimit of 0 or more caps the size of every file the program writes (RLIMIT_FSIZE),
// so that a write past it fails as on a full disk.
RunResult RunProgram(const std::vector<std::string>& args, const std::string& input,
                     const std::vector<std::string>& extraEnv = {}, int timeoutSeconds = 60,
                     long fileSizeLimit = -1);

// A drive C holding compiler/Words.dat (and its SPKFILES copy) with the given content and
// the project's sound files, so that the program can start and speak.
void PrepareDrive(const std::filesystem::path& root, const std::string& words);

}  // namespace votri::testing
