// The real program speaking through the emulated card into a capture file, however it
// ends.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/run_program.h"
#include "support/words_file.h"

namespace votri {
namespace {

using testing::RunResult;

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::uint32_t Field(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = at + 4; i-- > at;) value = value << 8 | static_cast<std::uint8_t>(bytes[i]);
  return value;
}

// The data length a sound file of the voice bank declares.
std::uint32_t DataLength(const char* name) {
  std::string file = FileBytes(std::filesystem::path(VOTRI_SOURCE_DIR) / "data/compiler" / name);
  return Field(file, file.find("data", 12) + 4);
}

class SoundEndToEnd : public ::testing::Test {
 protected:
  RunResult Speak(const std::string& codes, const std::string& input,
                  std::vector<std::string> env = {}) {
    testing::PrepareDrive(drive.path(),
                          testing::SilentWords({"I DONT KNOW A RESPONSE FOR",
                                                "TYPE A RESPONSE OR PRESS ENTER TO CONTINUE"}) +
                              "HI," + codes + "\r\n");
    return testing::RunProgram({"--drive-c", drive.path().string(), "--console", "stream",
                                "--audio", "none", "--audio-out", capture().string()},
                               input, env);
  }
  std::filesystem::path capture() const { return drive.path() / "capture.wav"; }
  // The captured data length, after checking that the header is complete.
  std::uint32_t Captured() const {
    std::string wave = FileBytes(capture());
    EXPECT_EQ(wave.substr(0, 4), "RIFF");
    EXPECT_EQ(Field(wave, 4) + 8, wave.size());
    EXPECT_EQ(Field(wave, 40) + 44 + Field(wave, 40) % 2, wave.size());
    return Field(wave, 40);
  }

  testing::TempFolder drive;
};

TEST_F(SoundEndToEnd, EveryDataByteReachesTheCaptureWhenTheInputEnds) {
  RunResult r = Speak("hI", "hi\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Captured(), DataLength("h.wav") + DataLength("cI.wav"));
  std::string wave = FileBytes(capture());
  EXPECT_EQ(Field(wave, 24), 12658u);  // 11025 a second played at 12675, as the card can
}

TEST_F(SoundEndToEnd, ABadSoundFileEndsTheProgramWithTheCaptureComplete) {
  RunResult r = Speak("hQ", "hi\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("Bad Wave File Format\ncQ.wav\nProbably file not found. Check "
                       "directory.\nOr you need to program this word in. It can't be "
                       "guessed.\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(Captured(), DataLength("h.wav"));
}

TEST_F(SoundEndToEnd, WithoutBlasterEverySoundFileSaysSoAndNothingIsPlayed) {
  RunResult r = Speak("hI", "hi\n", {"BLASTER="});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string perFile =
      "No BLASTER Environment Variable Set!\nSoundBlaster Card Would Not Reset!\n";
  EXPECT_NE(r.out.find("HI\n" + perFile + perFile), std::string::npos) << r.out;
  EXPECT_EQ(Captured(), 0u);
}

}  // namespace
}  // namespace votri
