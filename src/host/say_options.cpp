/*
 * Turns the arguments of votri say into options, a help flag or an error text. One getopt_long
 * loop sets the flags itself, hands each option that has a value to TakeValue, and ends at the
 * first error, worded there or in Refused. The check that spans two options waits until the loop
 * is done, so their order does not matter. The scan lives in getopt's global variables, so two
 * calls must not overlap.
 */
#include "host/say_options.h"

#include <getopt.h>

#include <array>
#include <charconv>

#include "host/options.h"

namespace votri {
namespace {

// Options with only a long name start at 256, above the character codes, so they cannot collide
// with a short option or with the '?' and ':' that getopt_long returns.
enum SayOptionId : int { kDriveC = 256, kAudio, kRate, kPlay, kOutput = 'o', kHelp = 'h' };

constexpr std::array<option, 7> kLongOptions{{{"drive-c", required_argument, nullptr, kDriveC},
                                              {"audio", required_argument, nullptr, kAudio},
                                              {"output", required_argument, nullptr, kOutput},
                                              {"rate", required_argument, nullptr, kRate},
                                              {"play", no_argument, nullptr, kPlay},
                                              {"help", no_argument, nullptr, kHelp},
                                              {nullptr, 0, nullptr, 0}}};

// The rates a file can be written at.
constexpr int kLowestRate = 8000;
constexpr int kHighestRate = 192000;

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// The output option is named -o even when typed as --output; an id outside the table is taken as a
// letter, so x becomes '-x'.
std::string NameOf(int id) {
  if (id == kOutput) return "'-o'";
  for (const option& entry : kLongOptions)
    if (entry.name != nullptr && entry.val == id) return Quoted(std::string("--") + entry.name);
  return Quoted(std::string("-") + static_cast<char>(id));
}

// from_chars accepts no leading blank or plus sign and stops at the first character that is no
// digit, so the end check refuses 44100Hz. A number too big for int comes back as an error.
std::optional<int> RateOf(std::string_view text) {
  int rate = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rate);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (rate < kLowestRate || rate > kHighestRate) return std::nullopt;
  return rate;
}

// Sets the option's value into options; the error text when the value is wrong.
std::string TakeValue(int id, const std::string& value, SayOptions& options) {
  if (value.empty()) return "option " + NameOf(id) + " needs a value";
  switch (id) {
    case kDriveC: options.driveC = value; break;
    case kOutput: options.output = value; break;
    case kAudio: {
      const std::optional<AudioMode> mode = ParseAudioMode(value);
      if (!mode) return "unknown audio mode " + Quoted(value) + " (auto, device or none)";
      options.audio = *mode;
      break;
    }
    case kRate:
      options.rate = RateOf(value);
      if (!options.rate)
        return "rate " + Quoted(value) + " is not a number of hertz from " +
               std::to_string(kLowestRate) + " to " + std::to_string(kHighestRate);
      break;
  }
  return "";
}

// optopt is 0 when a long name is unknown, and the option's id when it was given a value it does
// not take. So --play=1 is told it takes no value, while --foo=1 is cut at the equals sign and
// reported as '--foo'.
std::string Refused(int c, std::string_view word) {
  if (c == ':') return "option " + NameOf(optopt) + " needs a value";
  if (!word.starts_with("--")) return "unknown option " + NameOf(optopt);
  if (optopt != 0) return "option " + NameOf(optopt) + " takes no value";
  return "unknown option " + Quoted(word.substr(0, word.find('=')));
}

}  // namespace

SayOptionsResult ParseSayOptions(const std::vector<std::string>& args) {
  // argv points into these strings, so copies must not be resized during the scan.
  std::vector<std::string> copies = args;
  std::vector<char*> argv;
  for (auto& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(copies.size());
  SayOptionsResult result;
  auto fail = [](const std::string& error) {
    return SayOptionsResult{{}, false, "votri say: " + error};
  };
  opterr = 0;
  optind = 0;  // a fresh scan every call
  // The leading colon makes a missing value come back as ':' instead of '?', which Refused relies
  // on.
  for (int c; (c = getopt_long(argc, argv.data(), ":o:h", kLongOptions.data(), nullptr)) != -1;) {
    if (c == '?' || c == ':')
      return fail(Refused(c, argv[static_cast<std::size_t>(optind - 1)]));
    // Help and play take no value, so optarg is null for them and must not reach TakeValue's
    // string parameter. The scan goes on after --help, so a wrong option behind it still fails.
    if (c == kHelp) {
      result.help = true;
    } else if (c == kPlay) {
      result.options.play = true;
    } else if (std::string error = TakeValue(c, optarg, result.options); !error.empty()) {
      return fail(error);
    }
  }
  // getopt_long has moved the words that are not options to the end.
  result.options.text.assign(copies.begin() + optind, copies.end());
  if (result.options.rate && !result.options.output)
    return fail("option '--rate' needs an output file (-o FILE.wav)");
  return result;
}

// The rate range and the audio modes are written out here, so they have to be changed together
// with kLowestRate, kHighestRate and the text in TakeValue.
std::string SayHelpText() {
  return "Usage: votri say [OPTION]... [TEXT]...\n"
         "Speak TEXT (its words joined by blanks) in VOTRI's voice or, with no TEXT,\n"
         "each line of standard input as it arrives. Words the word list does not hold\n"
         "are spelt by letter-to-sound rules; numbers are read as words; a comma pauses,\n"
         "a full stop, question mark or line end pauses longer.\n"
         "\n"
         "Options:\n"
         "  -o, --output=FILE.wav      write the sound to FILE.wav (- for standard\n"
         "                             output) instead of playing it: 8-bit mono at the\n"
         "                             card's rate, made as fast as the machine allows\n"
         "      --rate=HZ              write it as 16-bit at HZ (8000 to 192000) instead\n"
         "      --play                 with -o, also play it, in real time\n"
         "      --audio=MODE           auto or device: the audio device (silence and a\n"
         "                             line on stderr when there is none); none: silence\n"
         "      --drive-c=DIR          use the folder DIR, which must exist, as drive C:\n"
         "  -h, --help                 show this help and exit\n"
         "\n"
         "Drive C: and BLASTER are as for votri itself (see votri --help), so a word\n"
         "taught in the program is spoken as taught.\n"
         "\n"
         "Exit status: 0 when everything was said; 1 when the file could not be written\n"
         "or a fatal error stopped it; 2 after a wrong option or value; 130 after Ctrl+C.\n"
         "\n"
         "Example: votri say -o hello.wav \"Hello, I am VOTRI.\"\n";
}

}  // namespace votri
