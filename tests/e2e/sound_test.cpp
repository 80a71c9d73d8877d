// The real program speaking through the emulated card into a capture file: each state of
// BLASTER, bad sound files, and the capture completed however the program ends.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>

#include "support/run_program.h"
#include "support/small_disk.h"
#include "support/temp_drive.h"
#include "support/voice_bank.h"
#include "support/words_file.h"

namespace votri {
namespace {

using testing::RunResult;
using testing::SoundData;
using Names = std::vector<std::string>;
using Seconds = std::chrono::duration<double>;

// What the statement HI shows before it is spoken; the response prompt follows the sound.
constexpr const char* kBeforeSound = "I DONT KNOW A RESPONSE FOR HI\n";
constexpr const char* kAfterSound = "Type a response or Just Press \"ENTER\" To Continue.? ";

class SoundEndToEnd : public ::testing::Test {
 protected:
  // The statement HI, spoken with the given codes; the menu's phrases say nothing.
  // Each run has a drive of its own; damage may then spoil its sound files.
  RunResult Speak(const std::string& codes, std::optional<std::string> blaster = std::nullopt,
                  const std::function<void(const std::filesystem::path&)>& damage = {}) {
    drive = std::make_unique<testing::TempDrive>();
    testing::PrepareDrive(drive->root(),
                          testing::SilentWords({"I DONT KNOW A RESPONSE FOR",
                                                "TYPE A RESPONSE OR PRESS ENTER TO CONTINUE"}) +
                              "HI," + codes + "\r\n");
    if (damage) damage(drive->root() / "compiler");
    std::vector<std::string> env;
    if (blaster) env.push_back("BLASTER=" + *blaster);
    const auto start = std::chrono::steady_clock::now();
    RunResult r = testing::RunProgram({"--drive-c", drive->root().string(), "--console", "stream",
                                       "--audio", "none", "--audio-out", capture().string()},
                                      "hi\n", env);
    elapsed = std::chrono::steady_clock::now() - start;
    return r;
  }
  std::filesystem::path capture() const { return drive->root() / "capture.wav"; }
  std::string Captured() const { return testing::CaptureData(capture()); }

  std::unique_ptr<testing::TempDrive> drive;
  Seconds elapsed{};
};

TEST_F(SoundEndToEnd, EveryDataByteReachesTheCaptureAtTheCardsRate) {
  const RunResult r = Speak("hI");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(std::string(kBeforeSound) + kAfterSound), std::string::npos) << r.out;
  EXPECT_TRUE(testing::SameSound(Captured(), SoundData({"h.wav", "cI.wav"})));
  const std::string wave = testing::FileBytes(capture());
  std::uint32_t rate = 0;
  for (int i = 27; i >= 24; --i) rate = rate << 8 | static_cast<std::uint8_t>(wave.at(i));
  EXPECT_EQ(rate, 12658u);  // 11025 a second played at 12675, as the card can
}

// Two sound files under each setting: a setting that lets the program go on shows its
// lines for each file; one that ends the program shows its line at the first. Without a
// D field the card keeps its own port, so nothing answers at A300: each sound file is
// given up within about a second.
TEST_F(SoundEndToEnd, EachBlasterSettingPlaysReportsOrEnds) {
  const std::string noBlaster =
      "No BLASTER Environment Variable Set!\nSoundBlaster Card Would Not Reset!\n";
  const std::string noReset = "SoundBlaster Card Would Not Reset!\n";
  struct Case {
    std::optional<std::string> blaster;
    std::string shown;  // between the statement and the response prompt, or up to the end
    int status;
    Names heard;
    bool noCard = false;
  };
  const Case cases[] = {
      {std::nullopt, "", 0, {"h.wav", "cI.wav"}},
      {"A240 I5 D1 T4", "", 0, {"h.wav", "cI.wav"}},
      {"a220 d 3", "", 0, {"h.wav", "cI.wav"}},
      {"", noBlaster + noBlaster, 0, {}},
      {"ACB D1", "No Port Base Address Given!\n", 1, {}},
      {"A220 D9", "Bad DMA Channel specified!\n", 1, {}},
      {"A300", noReset + noReset, 0, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blaster.value_or("BLASTER not set"));
    const RunResult r = Speak("hI", c.blaster);
    EXPECT_EQ(r.status, c.status) << r.err;
    const std::string shown = kBeforeSound + c.shown;
    if (c.status == 0) {
      EXPECT_NE(r.out.find(shown + kAfterSound), std::string::npos) << r.out;
    } else {
      EXPECT_TRUE(r.out.ends_with(shown)) << r.out;
    }
    EXPECT_TRUE(testing::SameSound(Captured(), SoundData(c.heard)));
    if (c.noCard) {
      EXPECT_LT(elapsed.count(), 2 * 1.5);
    }
  }
}

TEST_F(SoundEndToEnd, ABadSoundFileEndsTheProgramWithTheCaptureComplete) {
  const auto truncateA = [](const std::filesystem::path& compiler) {
    std::filesystem::resize_file(compiler / "cA.wav", 20);
  };
  const std::pair<std::string, std::function<void(const std::filesystem::path&)>> cases[] = {
      {"hQ", {}},         // no such sound file
      {"hA", truncateA},  // its header cut short
  };
  for (const auto& [codes, damage] : cases) {
    SCOPED_TRACE(codes);
    const RunResult r = Speak(codes, std::nullopt, damage);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.ends_with(std::string(kBeforeSound) + "Bad Wave File Format\nc" +
                                codes[1] +
                                ".wav\nProbably file not found. Check directory.\n"
                                "Or you need to program this word in. It can't be guessed.\n"))
        << r.out;
    EXPECT_TRUE(testing::SameSound(Captured(), SoundData({"h.wav"})));
  }
}

// A capture that could never be completed is refused at the start, with one line and
// status 2: a device, or a pipe, which would stop the program until someone reads it.
TEST_F(SoundEndToEnd, ACaptureToAnythingButARegularFileIsRefusedAtOnce) {
  testing::TempDrive temp;
  testing::PrepareDrive(temp.root(), testing::SilentWords({}));
  const std::string fifo = (temp.root() / "fifo.wav").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& target : {std::string("/dev/full"), fifo}) {
    SCOPED_TRACE(target);
    std::vector<std::string> args = testing::StreamOptions(temp.root());
    args.insert(args.end(), {"--audio-out", target});
    const RunResult r = testing::RunProgram(args, "hi\n", {}, 10);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "votri: --audio-out '" + target + "': not a regular file\n");
    EXPECT_EQ(r.out, "");
  }
}

// A capture that fills its disk ends a run that went well with status 1 and one line, and
// its header counts the sound bytes the file kept.
TEST_F(SoundEndToEnd, ACaptureOnAFullDiskEndsWithStatusOneAndAHeaderThatFits) {
  testing::TempDrive temp;
  testing::SmallDisk disk(temp.root());  // one page: the header and a little sound
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  drive = std::make_unique<testing::TempDrive>();
  testing::PrepareDrive(drive->root(),
                        testing::SilentWords({"I DONT KNOW A RESPONSE FOR",
                                              "TYPE A RESPONSE OR PRESS ENTER TO CONTINUE"}) +
                            "HI,hIhIhI\r\n");
  const auto capture = temp.root() / "full.wav";
  std::vector<std::string> args = testing::StreamOptions(drive->root());
  args.insert(args.end(), {"--audio-out", capture.string()});
  const RunResult r = testing::RunProgram(args, "hi\n", {}, 20);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "votri: the sound capture " + capture.string() +
                       " could not be written: No space left on device\n");
  const std::string wave = testing::FileBytes(capture);
  ASSERT_GT(wave.size(), 44u);  // the header, whole
  std::uint32_t data = 0;
  for (int i = 43; i >= 40; --i) data = data << 8 | static_cast<std::uint8_t>(wave.at(i));
  EXPECT_EQ(data, wave.size() - 44);
  const std::string whole = SoundData({"h.wav", "cI.wav", "h.wav", "cI.wav", "h.wav", "cI.wav"});
  EXPECT_LT(data, whole.size());
  EXPECT_TRUE(testing::SameSound(testing::CaptureData(capture), whole.substr(0, data)));
}

// A SIGTERM that comes while a long sound plays on a device ends the program there, with
// its status and a complete capture, instead of after the rest of the sound; a SIGINT
// breaks there as a Ctrl+C does while a line is typed. SDL's disk driver stands in for the
// device and plays in real time.
TEST_F(SoundEndToEnd, ASignalWhileASoundPlaysActsThere) {
  struct Case {
    int signal;
    int status;
    const char* ending;  // how the output ends
  };
  for (const Case& c : {Case{SIGTERM, 128 + SIGTERM, "LONG LONG LONG LONG LONG LONG LONG LONG\n"},
                        Case{SIGINT, 130, "*Break*\n\nHit any key to return to system\n"}}) {
    drive = std::make_unique<testing::TempDrive>();
    testing::PrepareDrive(drive->root(),
                          testing::SilentWords({"I DONT KNOW A RESPONSE FOR",
                                                "TYPE A RESPONSE OR PRESS ENTER TO CONTINUE"}) +
                              "LONG," + std::string(20, 'a') + "\r\n");
    const std::string statement = "long long long long long long long long";  // about 8 s
    const std::string disk = (drive->root() / "device.raw").string();
    const RunResult r = testing::RunProgram(
        {"--drive-c", drive->root().string(), "--console", "stream", "--audio", "device",
         "--audio-out", capture().string()},
        statement + "\n",
        testing::SignalAfter{c.signal, "Stop? ", std::chrono::milliseconds(1500)},
        {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + disk});
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    const std::string ending = c.ending;
    EXPECT_EQ(r.out.substr(r.out.size() - std::min(r.out.size(), ending.size())), ending) << r.out;
    const std::string whole = SoundData(std::vector<std::string>(8 * 20, "a.wav"));
    const std::string heard = Captured();
    EXPECT_GT(heard.size(), 0u);
    EXPECT_LT(heard.size(), whole.size());
    EXPECT_EQ(heard, whole.substr(0, heard.size()));
  }
}

}  // namespace
}  // namespace votri
