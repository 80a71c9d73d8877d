/*
 * Checks the command-line parser by handing it whole argument lists, program name first, and
 * comparing the error text, the request and the options it returns. An empty error means the line
 * was accepted. Most tests walk a table of cases and label a failure with args[1], so each row
 * needs at least one word after the program name. The help and version texts are searched for the
 * pieces users rely on.
 */
#include "host/options.h"

#include <gtest/gtest.h>

namespace votri {
namespace {

TEST(Options, Defaults) {
  const auto r = ParseOptions({"votri"});
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.request, Request::kRun);
  EXPECT_EQ(r.options.console, ConsoleKind::kAuto);
  EXPECT_EQ(r.options.audio, AudioMode::kAuto);
  // The drive and the output file have no default value; these two lines check that they are
  // absent.
  EXPECT_FALSE(r.options.driveC);
  EXPECT_FALSE(r.options.audioOut);
  EXPECT_EQ(r.options.captions, CaptionMode::kAuto);
}

// --captions alone is on; a value goes after an equals sign only, so that a word after
// it stays an argument.
TEST(Options, CaptionsAloneOrWithAValue) {
  // In the last row the later option wins: off, then a bare --captions, ends as on.
  const std::pair<std::vector<std::string>, CaptionMode> cases[] = {
      {{"votri", "--captions"}, CaptionMode::kOn},
      {{"votri", "--captions=on"}, CaptionMode::kOn},
      {{"votri", "--captions=off"}, CaptionMode::kOff},
      {{"votri", "--capt=auto"}, CaptionMode::kAuto},
      {{"votri", "--captions=off", "--captions"}, CaptionMode::kOn},
  };
  for (const auto& [args, mode] : cases) {
    const auto r = ParseOptions(args);
    EXPECT_EQ(r.error, "") << args[1];
    EXPECT_EQ(r.options.captions, mode) << args[1];
  }
  EXPECT_EQ(ParseOptions({"votri", "--captions", "on"}).error, "votri: unexpected argument 'on'");
  // An equals sign with nothing after it is an error, unlike the bare option, which means on.
  EXPECT_EQ(ParseOptions({"votri", "--captions="}).error,
            "votri: option '--captions' needs a value");
  EXPECT_EQ(ParseOptions({"votri", "--captions=yes"}).error,
            "votri: unknown captions setting 'yes' (auto, on or off)");
  // The spacing is part of the match, so moving the help's columns means changing this string too.
  EXPECT_NE(HelpText().find("      --captions[=WHEN]      show the words being spoken"),
            std::string::npos);
}

// Each value both ways, --name VALUE and --name=VALUE, and by a unique abbreviation.
TEST(Options, EveryOptionInTheGnuForms) {
  // --audio is also the beginning of --audio-out, yet it is accepted because it matches one name
  // in full; --cons below is accepted because only --console begins that way.
  const auto r = ParseOptions(
      {"votri", "--drive-c", "/tmp/c", "--console=window", "--audio", "none", "--audio-out=x.wav"});
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(*r.options.driveC, "/tmp/c");
  EXPECT_EQ(r.options.console, ConsoleKind::kWindow);
  EXPECT_EQ(r.options.audio, AudioMode::kNone);
  EXPECT_EQ(*r.options.audioOut, "x.wav");
  const auto other = ParseOptions({"votri", "--drive-c=/d", "--cons", "stream", "--audio=device"});
  EXPECT_EQ(other.error, "");
  EXPECT_EQ(*other.options.driveC, "/d");
  EXPECT_EQ(other.options.console, ConsoleKind::kStream);
  EXPECT_EQ(other.options.audio, AudioMode::kDevice);
}

TEST(Options, HelpAndVersion) {
  // A request may follow other options, and --help after --version gives the help.
  const std::pair<std::vector<std::string>, Request> cases[] = {
      {{"votri", "-h"}, Request::kHelp},
      {{"votri", "--help"}, Request::kHelp},
      {{"votri", "--version", "--help"}, Request::kHelp},
      {{"votri", "-V"}, Request::kVersion},
      {{"votri", "--vers"}, Request::kVersion},
      {{"votri", "--console=stream", "-V"}, Request::kVersion},
  };
  for (const auto& [args, request] : cases) {
    const auto r = ParseOptions(args);
    EXPECT_EQ(r.error, "") << args[1];
    EXPECT_EQ(r.request, request) << args[1];
  }
}

TEST(Options, ErrorsSayWhatIsWrong) {
  // The texts must match exactly. An unknown long option is named without its value, so --bogus=1
  // reports '--bogus'. In -hx the letters are taken one by one, and the bad x is an error even
  // though h came first. An empty value counts as none, a stray word is reported despite a later
  // --help, and after -- even --help is a plain argument.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"votri", "--bogus"}, "votri: unknown option '--bogus'"},
      {{"votri", "--bogus=1"}, "votri: unknown option '--bogus'"},
      {{"votri", "--audi", "none"}, "votri: unknown option '--audi'"},  // audio or audio-out
      {{"votri", "-x"}, "votri: unknown option '-x'"},
      {{"votri", "-hx"}, "votri: unknown option '-x'"},
      {{"votri", "--help=yes"}, "votri: option '--help' takes no value"},
      {{"votri", "--console", "tty"},
       "votri: unknown console 'tty' (auto, stream, terminal or window)"},
      {{"votri", "--audio", "loud"}, "votri: unknown audio mode 'loud' (auto, device or none)"},
      {{"votri", "--drive-c"}, "votri: option '--drive-c' needs a value"},
      {{"votri", "--drive-c", ""}, "votri: option '--drive-c' needs a value"},
      {{"votri", "--audio-out="}, "votri: option '--audio-out' needs a value"},
      {{"votri", "extra"}, "votri: unexpected argument 'extra'"},
      {{"votri", "extra", "--help"}, "votri: unexpected argument 'extra'"},
      {{"votri", "--", "--help"}, "votri: unexpected argument '--help'"},
  };
  for (const auto& [args, error] : cases) EXPECT_EQ(ParseOptions(args).error, error) << args[1];
}

// Every option is in the help, with its value's name; no help line is wider than 80.
TEST(Options, TheHelpExplainsEveryOption) {
  const std::string help = HelpText();
  // The entries starting with a newline and two spaces match only at the start of an indented
  // line, so the same digits inside a sentence do not satisfy them.
  for (const char* option :
       {"-h, --help", "-V, --version", "--drive-c=DIR", "--console=KIND", "--audio=MODE",
        "--audio-out=FILE.wav", "VOTRI_DRIVE_C", "BLASTER", "XDG_DATA_HOME",
        "~/.local/share}/votri/C", "\n  130 ", "\n  2 ", "128+N"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
  // Each pass measures one line without its newline: 79 characters pass and 80 fail. Text after
  // the last newline is not measured, so the help's last line must end with one.
  for (std::size_t start = 0, end; (end = help.find('\n', start)) != std::string::npos;
       start = end + 1)
    EXPECT_LT(end - start, 80u) << help.substr(start, end - start);
  // Only the program's name and the licence are fixed here, so a new version number needs no
  // change to the test.
  EXPECT_TRUE(VersionText().starts_with("votri ")) << VersionText();
  EXPECT_NE(VersionText().find("GPL-2.0-or-later"), std::string::npos);
}

}  // namespace
}  // namespace votri
