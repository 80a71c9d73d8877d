#include "host/options.h"

#include <gtest/gtest.h>

namespace votri {
namespace {

TEST(Options, Defaults) {
  const auto r = ParseOptions({"votri"});
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.options.console, "auto");
  EXPECT_EQ(r.options.audio, "auto");
  EXPECT_FALSE(r.options.driveC);
}

TEST(Options, EveryOption) {
  const auto r = ParseOptions({"votri", "--drive-c", "/tmp/c", "--console=stream", "--audio",
                               "none", "--audio-out", "x.wav", "--help", "--version"});
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(*r.options.driveC, "/tmp/c");
  EXPECT_EQ(r.options.console, "stream");
  EXPECT_EQ(r.options.audio, "none");
  EXPECT_EQ(*r.options.audioOut, "x.wav");
  EXPECT_TRUE(r.options.help);
  EXPECT_TRUE(r.options.version);
}

TEST(Options, ErrorsAreOneLine) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"votri", "--bogus"}, "votri: unknown option '--bogus'"},
      {{"votri", "--console", "tty"}, "votri: unknown console 'tty'"},
      {{"votri", "--audio", "loud"}, "votri: unknown audio mode 'loud'"},
      {{"votri", "--drive-c"}, "votri: option '--drive-c' needs a value"},
      {{"votri", "--drive-c", ""}, "votri: option '--drive-c' needs a value"},
      {{"votri", "--audio-out="}, "votri: option '--audio-out' needs a value"},
      {{"votri", "extra"}, "votri: unexpected argument 'extra'"},
  };
  for (const auto& [args, error] : cases) EXPECT_EQ(ParseOptions(args).error, error);
}

}  // namespace
}  // namespace votri
