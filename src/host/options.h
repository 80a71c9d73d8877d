#pragma once
// The command line, parsed once: where drive C is, which console, where the sound goes,
// or a request for the help or the version.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/pc/make_pc.h"
#include "host/screen/console_choice.h"

namespace votri {

// Whether the words being spoken are shown: auto shows them in the window and the terminal.
enum class CaptionMode { kAuto, kOn, kOff };

struct HostOptions {
  std::optional<std::filesystem::path> driveC;
  ConsoleKind console = ConsoleKind::kAuto;
  AudioMode audio = AudioMode::kAuto;
  std::optional<std::filesystem::path> audioOut;
  CaptionMode captions = CaptionMode::kAuto;
};

// "auto", "device" or "none".
std::optional<AudioMode> ParseAudioMode(std::string_view name);

// The exit status after a wrong argument.
inline constexpr int kExitUsage = 2;

enum class Request { kRun, kHelp, kVersion };

struct OptionsResult {
  HostOptions options;
  Request request = Request::kRun;  // --help wins over --version, both over a run
  std::string error;                // one line when the arguments are wrong
};

// Parses the arguments, the program's name first, in the GNU forms: --name VALUE,
// --name=VALUE, a unique abbreviation of the name, -h and -V.
OptionsResult ParseOptions(const std::vector<std::string>& args);

// What --help prints: the usage, every option, drive C, the environment, the exit statuses.
std::string HelpText();

// What --version prints: the name, the version and the licence.
std::string VersionText();

// The line after an argument error that points to the help.
std::string TryHelpLine();

}  // namespace votri
