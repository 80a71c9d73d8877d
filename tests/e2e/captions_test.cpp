// Captions in the stream console: with --captions, one line a phrase on stderr, apart from
// the text on stdout; by default none there.
#include <gtest/gtest.h>

#include <string>

#include "support/help_pages.h"
#include "support/run_program.h"
#include "support/temp_drive.h"
#include "support/words_file.h"

namespace votri {
namespace {

using testing::RunProgram;

class StreamCaptions : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::PrepareDrive(drive.root(),
                          testing::SilentWords({testing::kHelpSentence, "I AM VOTRI", "GOOD BYE",
                                                "HI", "I ONLY LEARN WHAT YOU TEACH ME"}));
  }
  testing::RunResult Run(const std::string& captions, const std::string& input) {
    std::vector<std::string> args = testing::StreamOptions(drive.root());
    if (!captions.empty()) args.push_back(captions);
    return RunProgram(args, input);
  }
  testing::TempDrive drive;
};

TEST_F(StreamCaptions, OneLineAPhraseOnStderrOnlyWhenAsked) {
  const std::string input = "help\n\n\nstop\nwho are you\nhi\nexit\n";
  const std::string said = std::string(testing::kHelpSentence) + "\nI AM VOTRI\nHI\n";
  const struct {
    std::string option;
    std::string err;
  } cases[] = {
      {"", ""}, {"--captions=auto", ""}, {"--captions=off", ""},
      {"--captions", said}, {"--captions=on", said},
  };
  const std::string plain = Run("", input).out;
  for (const auto& c : cases) {
    const auto r = Run(c.option, input);
    EXPECT_EQ(r.status, 0) << c.option;
    EXPECT_EQ(r.err, c.err) << c.option;
    EXPECT_EQ(r.out, plain) << c.option;  // the screen's text is the same
  }
}

// A notice is one whole line on stderr however long.
TEST_F(StreamCaptions, ALongNoticeIsOneWholeLine) {
  const std::string driver(120, 'x');
  std::vector<std::string> args = {"--drive-c", drive.root().string(), "--console", "stream"};
  const auto r = RunProgram(args, "", {"SDL_AUDIODRIVER=" + driver});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "votri: no audio device (Audio target '" + driver +
                       "' not available); going on without sound\n");
}

TEST_F(StreamCaptions, AWrongSettingIsAUsageError) {
  const auto r = Run("--captions=loud", "");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "votri: unknown captions setting 'loud' (auto, on or off)\n"
                   "Try 'votri --help' for more information.\n");
}

}  // namespace
}  // namespace votri
