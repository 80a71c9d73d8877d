/*
 * Turns the command line into settings, a request for help or the version, or a single error line.
 * The kOptions table feeds both sides: LongOptions makes getopt_long's table from it, and HelpText
 * prints it through OptionLines. ParseOptions runs the scan and passes each value to TakeValue,
 * which stores it or answers with an error text; the first error ends the scan. The scan's state
 * lives in getopt's global variables, so two calls must not run at the same time.
 */
#include "host/options.h"

#include <getopt.h>

#include <array>
#include <string_view>
#include <utility>

#include "host/dos/environment.h"

namespace votri {
namespace {

// getopt_long's value for each option: the short name's letter where there is one.
enum OptionId : int {
  // Options without a letter start at 256, above every character, so they cannot clash with a
  // letter or with the '?' and ':' that getopt_long returns for errors.
  kDriveC = 256, kConsole, kAudio, kAudioOut, kCaptions, kHelp = 'h', kVersion = 'V'
};

struct OptionSpec {
  const char* name;
  int id;
  const char* value;  // the value's name in the help; nullptr when the option takes none
  const char* help;   // its lines in the help, '\n' between them
  // Given as --name=VALUE only; --name alone takes this value.
  const char* valueAlone = nullptr;
};

// The help lists the options in this order. One that takes a value also needs a case in TakeValue;
// one that takes none must be handled in ParseOptions before TakeValue is reached, as it has no
// text to pass on.
constexpr OptionSpec kOptions[] = {
    {"drive-c", kDriveC, "DIR", "use the folder DIR, which must exist, as drive C:"},
    {"console", kConsole, "KIND",
     "stream (plain text), terminal (ncurses), window\n"
     "(SDL2), or auto: the terminal if there is one"},
    {"audio", kAudio, "MODE",
     "auto or device: the audio device (or silence and a\n"
     "line on stderr when there is none); none: silence"},
    {"audio-out", kAudioOut, "FILE.wav", "also write every byte the card plays to FILE.wav"},
    {"captions", kCaptions, "WHEN",
     "show the words being spoken as they are heard:\n"
     "on (alone, --captions), off, or auto: in the\n"
     "window and the terminal, not in the stream",
     "on"},
    {"help", kHelp, nullptr, "show this help and exit"},
    {"version", kVersion, nullptr, "show the name, version and licence and exit"},
};

constexpr std::pair<std::string_view, AudioMode> kAudioModes[] = {
    {"auto", AudioMode::kAuto}, {"device", AudioMode::kDevice}, {"none", AudioMode::kNone}};

constexpr std::pair<std::string_view, CaptionMode> kCaptionModes[] = {
    {"auto", CaptionMode::kAuto}, {"on", CaptionMode::kOn}, {"off", CaptionMode::kOff}};

// Must not be less than the longest head, or the padding in OptionLines would wrap round as an
// unsigned number. The longest now, "      --audio-out=FILE.wav", has 26 characters, which leaves
// 3 blanks.
constexpr std::size_t kHelpColumn = 29;

// Callers use the result without a check, so they must pass an id that is in the table.
const OptionSpec* FindOption(int id) {
  for (const auto& spec : kOptions)
    if (spec.id == id) return &spec;
  return nullptr;
}

// "  -h, --help" or "      --name=VALUE", then the help's lines from kHelpColumn on.
std::string OptionLines(const OptionSpec& spec) {
  std::string head = spec.id < 256 ? std::string("  -") + static_cast<char>(spec.id) + ", --"
                                   : std::string("      --");
  head += spec.name;
  if (spec.value) {
    // Brackets mark a value that may be left out, as in --captions[=WHEN].
    head += spec.valueAlone ? std::string("[=") + spec.value + "]" : std::string("=") + spec.value;
  }
  std::string lines;
  std::string_view help = spec.help;
  // Only the first line starts with the head: start is cleared after it, so later lines get 29
  // blanks.
  for (std::string start = head; !help.empty(); start.clear()) {
    const std::size_t end = help.find('\n');
    lines += start + std::string(kHelpColumn - start.size(), ' ');
    lines += std::string(help.substr(0, end)) + "\n";
    // After the last line end is npos, and npos + 1 would be 0: without the test the same text
    // would come round for ever.
    help = end == std::string_view::npos ? "" : help.substr(end + 1);
  }
  return lines;
}

// The extra element stays all zero, which is how getopt_long knows the end of the table. The null
// flag pointer makes it return the option's id.
std::array<option, std::size(kOptions) + 1> LongOptions() {
  std::array<option, std::size(kOptions) + 1> table{};
  for (std::size_t i = 0; i < std::size(kOptions); ++i)
    table[i] = {kOptions[i].name,
                kOptions[i].valueAlone ? optional_argument
                : kOptions[i].value    ? required_argument
                                       : no_argument,
                nullptr, kOptions[i].id};
  return table;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

std::string LongName(int id) { return Quoted(std::string("--") + FindOption(id)->name); }

// The message for what getopt_long refused: c is '?' or ':', word the argument it was at.
std::string RefusedOption(int c, std::string_view word) {
  // optopt holds the id of the option whose value is missing.
  if (c == ':') return "option " + LongName(optopt) + " needs a value";
  if (!word.starts_with("--"))
    return "unknown option " + Quoted(std::string("-") + static_cast<char>(optopt));
  // A long option given a value it does not take, or a name that is unknown or ambiguous.
  if (optopt != 0) return "option " + LongName(optopt) + " takes no value";
  // Only the name is quoted: --colour=red gives '--colour'. Without an equals sign find gives npos
  // and the whole word is kept.
  return "unknown option " + Quoted(word.substr(0, word.find('=')));
}

// Sets the setting to the one of that name in the table; false when none has it.
template <typename Setting, std::size_t N>
bool Named(const std::pair<std::string_view, Setting> (&table)[N], std::string_view name,
           Setting& setting) {
  // The match is exact, case included; when nothing matches, the setting keeps its old value.
  for (const auto& [known, value] : table) {
    if (known != name) continue;
    setting = value;
    return true;
  }
  return false;
}

// Sets the option's value into options; the error text when the value is wrong.
std::string TakeValue(int id, const std::string& value, HostOptions& options) {
  // An empty folder or file name would quietly stand for the current folder, or for none.
  if (value.empty()) return "option " + LongName(id) + " needs a value";
  switch (id) {
    // The folder is only stored here, without a look at whether it exists.
    case kDriveC: options.driveC = value; break;
    case kAudioOut: options.audioOut = value; break;
    case kConsole: {
      const std::optional<ConsoleKind> kind = ParseConsoleKind(value);
      if (!kind) return "unknown console " + Quoted(value) + " (auto, stream, terminal or window)";
      options.console = *kind;
      break;
    }
    case kAudio:
      if (!Named(kAudioModes, value, options.audio))
        return "unknown audio mode " + Quoted(value) + " (auto, device or none)";
      break;
    case kCaptions:
      if (!Named(kCaptionModes, value, options.captions))
        return "unknown captions setting " + Quoted(value) + " (auto, on or off)";
      break;
  }
  // The empty text means success; ParseOptions tests for it.
  return "";
}

}  // namespace

// Reads the same table as --audio, so both accept the same names.
std::optional<AudioMode> ParseAudioMode(std::string_view name) {
  AudioMode mode{};
  if (!Named(kAudioModes, name, mode)) return std::nullopt;
  return mode;
}

// The first element of args must be the program's name, as getopt_long starts its scan at the
// second.
OptionsResult ParseOptions(const std::vector<std::string>& args) {
  static const auto kLong = LongOptions();
  // getopt_long takes pointers to writable text and reorders them, so it works on copies and args
  // stays as it was.
  std::vector<std::string> copies = args;
  std::vector<char*> argv;
  for (auto& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(copies.size());
  OptionsResult result;
  // A failed result has default options and the request kRun, so the caller must look at the error
  // before the request.
  auto fail = [](const std::string& error) {
    return OptionsResult{{}, Request::kRun, "votri: " + error};
  };
  // Both are only noted during the scan, so a wrong option after --help is still reported.
  bool help = false;
  bool version = false;
  opterr = 0;
  optind = 0;  // a fresh scan every call
  // The leading ':' in the short options makes a missing value return ':' instead of '?'. An
  // optional value counts only when attached: --captions alone leaves optarg null and takes "on",
  // while in "--captions off" the word off is left over and refused below. When an option is
  // repeated, the last value wins.
  for (int c; (c = getopt_long(argc, argv.data(), ":hV", kLong.data(), nullptr)) != -1;) {
    if (c == '?' || c == ':')
      return fail(RefusedOption(c, argv[static_cast<std::size_t>(optind - 1)]));
    if (c == kHelp) {
      help = true;
    } else if (c == kVersion) {
      version = true;
    } else if (std::string error =
                   TakeValue(c, optarg ? optarg : FindOption(c)->valueAlone, result.options);
               !error.empty()) {
      return fail(error);
    }
  }
  // getopt_long has moved the words that are not options to the end.
  if (optind < argc)
    return fail("unexpected argument " + Quoted(argv[static_cast<std::size_t>(optind)]));
  // Help wins when both help and version are asked for.
  result.request = help ? Request::kHelp : version ? Request::kVersion : Request::kRun;
  return result;
}

// The option lines and the BLASTER default come from the constants the code itself uses; the rest
// is plain text to be kept in step by hand.
std::string HelpText() {
  std::string text =
      "Usage: votri [OPTION]...\n"
      "  or:  votri say [OPTION]... [TEXT]...\n"
      "VOTRI, a talking conversation program: it learns statements and their\n"
      "responses, chats, and speaks its replies through an emulated sound card.\n"
      "votri say speaks any text in its voice, or writes it to a WAVE file\n"
      "(votri say --help tells how).\n"
      "\n"
      "Options (a value goes after a blank or an equals sign: --drive-c DIR or\n"
      "--drive-c=DIR):\n";
  for (const auto& spec : kOptions) text += OptionLines(spec);
  text +=
      "\n"
      "Drive C: is the folder given by --drive-c, else $VOTRI_DRIVE_C, else\n"
      "${XDG_DATA_HOME:-~/.local/share}/votri/C, which is made and filled with the\n"
      "voice bank (the word list and the sound files) on the first run, and filled\n"
      "again when its COMPILER folder is gone. Its tables and word lists are in\n"
      "c:\\compiler.\n"
      "\n"
      "Environment:\n"
      "  VOTRI_DRIVE_C            the folder for drive C: when --drive-c is not given\n"
      "  BLASTER                  the sound card's settings (default " +
      std::string(kDefaultBlaster) +
      ")\n"
      "  XDG_DATA_HOME            where the default drive C: is made (votri/C in it)\n"
      "\n"
      "Exit status:\n"
      "  0      after EXIT, OFF or the end of input\n"
      "  1      after a fatal error\n"
      "  2      after a wrong option or value, a --drive-c folder that is not there,\n"
      "         or an --audio-out file that is not a regular file\n"
      "  130    after Ctrl+C\n"
      "  128+N  after the signal N (143 after SIGTERM, 129 after SIGHUP)\n"
      "\n"
      "The manual: man votri\n";
  return text;
}

std::string VersionText() {
  // Starting from a std::string makes each + join text.
  return std::string("votri ") + VOTRI_VERSION +
         "\n"
         "Licence GPL-2.0-or-later: GNU GPL version 2 or later\n"
         "<https://www.gnu.org/licenses/old-licenses/gpl-2.0.html>; the font table also\n"
         "under the MIT licence. This is free software: you are free to change and\n"
         "redistribute it. There is NO WARRANTY, to the extent permitted by law.\n";
}

std::string TryHelpLine() { return "Try 'votri --help' for more information.\n"; }

}  // namespace votri
