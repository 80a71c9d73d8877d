#pragma once
// The host's options: where drive C is, which console, and where the sound goes.
#include <optional>
#include <string>
#include <vector>

namespace votri {

struct HostOptions {
  std::optional<std::string> driveC;
  std::string console = "auto";  // auto | stream | terminal | window
  std::string audio = "auto";    // auto | device | none
  std::optional<std::string> audioOut;
  bool help = false;
  bool version = false;
};

struct OptionsResult {
  HostOptions options;
  std::string error;  // one line when the arguments are wrong
};

OptionsResult ParseOptions(const std::vector<std::string>& args);
std::string Usage();

}  // namespace votri
