#pragma once
// The command line of `votri say`: the text, where drive C is, where the sound goes.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/pc/make_pc.h"

namespace votri {

// The word before the say command's own arguments: `votri say ...`.
inline constexpr std::string_view kSayCommand = "say";
// The file name -o takes for standard output.
inline constexpr std::string_view kStandardOutput = "-";

struct SayOptions {
  std::optional<std::filesystem::path> driveC;
  AudioMode audio = AudioMode::kAuto;
  std::optional<std::string> output;  // -o FILE.wav, or kStandardOutput
  std::optional<int> rate;            // --rate: 16-bit at this rate instead of the card's
  bool play = false;                  // --play: heard as well as written
  std::vector<std::string> text;      // the words to say; none: the lines of stdin
};

struct SayOptionsResult {
  SayOptions options;
  bool help = false;
  std::string error;  // one line when the arguments are wrong
};

// Parses the arguments after "say" (args[0] is the program's name), in the GNU forms;
// every argument that is not an option, and every one after "--", is text.
SayOptionsResult ParseSayOptions(const std::vector<std::string>& args);

// What `votri say --help` prints.
std::string SayHelpText();

}  // namespace votri
