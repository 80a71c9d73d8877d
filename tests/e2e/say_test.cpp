// `votri say` as a user runs it: to a WAVE file or standard output, from its arguments or
// line by line from a pipe, with the whole voice bank, and the outputs it cannot write.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "speech/letter_rules.h"
#include "speech/speech.h"
#include "speech/text_voice.h"
#include "support/files.h"
#include "support/run_program.h"
#include "support/temp_drive.h"
#include "support/voice_bank.h"

namespace votri {
namespace {

namespace fs = std::filesystem;
using testing::RunProgram;
using testing::RunResult;
using Names = std::vector<std::string>;

Names operator+(Names a, const Names& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Names Repeated(const std::string& name, int times) { return Names(static_cast<std::size_t>(times), name); }

class SayEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::PrepareDrive(drive.root(), testing::FileBytes(fs::path(VOTRI_SOURCE_DIR) /
                                                           "data/compiler/Words.dat"));
    fs::create_directory(temp());
  }
  // The command with the drive; its temporary files go to a folder of the test's own.
  RunResult Say(std::vector<std::string> args, const std::string& input = "",
                std::vector<std::string> env = {}) {
    args.insert(args.begin(), {"say", "--drive-c", drive.root().string()});
    env.push_back("TMPDIR=" + temp().string());
    return RunProgram(args, input, env);
  }
  fs::path temp() const { return drive.root() / "tmp"; }
  fs::path out() const { return drive.root() / "out.wav"; }

  testing::TempDrive drive;
  testing::VoiceBank bank;
};

TEST_F(SayEndToEnd, APhraseSaidToAFileIsWhatTheChatsCaptureHoldsForIt) {
  const fs::path chat = drive.root() / "chat.wav";
  const RunResult program =
      RunProgram({"--drive-c", drive.root().string(), "--console", "stream", "--audio", "none",
                  "--audio-out", chat.string()},
                 "stop\ntell me about pizza\nexit\n");
  ASSERT_EQ(program.status, 0) << program.err;
  const std::string captured = testing::FileBytes(chat);
  ASSERT_TRUE(testing::SameSound(testing::CaptureData(chat),
                                 testing::SoundData(bank.SoundFiles(
                                     "PIZZA IS TASTIEST WITH NO TOPPINGS"))));

  RunResult r = Say({"-o", out().string(), "Pizza is", "tastiest with NO toppings"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out + r.err, "");
  EXPECT_EQ(testing::FileBytes(out()), captured);
  r = Say({"-o", "-", "pizza is tastiest with no toppings"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, captured);
  EXPECT_TRUE(fs::is_empty(temp()));
}

// Each line is said as it comes, a long pause between lines; CR LF line ends and an
// unfinished last line are lines too.
TEST_F(SayEndToEnd, TheLinesOfStandardInputAreSaidWithALongPauseBetween) {
  const Names longPause = Repeated("c0.wav", TextVoice::kLongPauseWords);
  const std::string expected = testing::SoundData(
      bank.SoundFiles("ONE TWO") + longPause + bank.SoundFiles("THREE") + longPause +
      bank.SoundFiles("FOUR"));
  const RunResult r = Say({"-o", out().string()}, "one two\n\nthree\r\nfour");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(testing::SameSound(testing::CaptureData(out()), expected));
}

// A Ctrl+C in the input ends the command there, quietly, with status 130, and nothing is
// written: to a file or to standard output.
TEST_F(SayEndToEnd, ACtrlCInTheInputEndsWithNothingWritten) {
  for (const std::string& target : {out().string(), std::string("-")}) {
    SCOPED_TRACE(target);
    const RunResult r = Say({"-o", target}, "one two\nthree\x03 four\nfive\n");
    EXPECT_EQ(r.status, 130);
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_FALSE(fs::exists(out()));
    EXPECT_TRUE(fs::is_empty(temp()));
  }
}

// Heard as the lines come, each line's words are found as in the whole list, also once
// more lines have brought words of their own than the list is loaded for one by one: the
// sound is what the whole input read first gives. The list's words are spelt as no rule
// would spell them, and the first entry of a word is the one found.
TEST_F(SayEndToEnd, LinesHeardAsTheyComeSoundAsTheWholeInputReadFirst) {
  const std::pair<std::string, std::string> words[] = {
      {"ONE", "zO"}, {"TWO", "rk"}, {"THREE", "kr"}, {"FOUR", "Oz"},
      {"FIVE", "zr"}, {"SIX", "kO"}, {"SEVEN", "rz"}};
  std::string list;
  for (const auto& [word, codes] : words) list += word + "," + codes + "\r\n";
  drive.Write("compiler/Words.dat", list + "SIX,zz\r\n[LONGPAUSE],0\r\n");
  auto files = [&](std::initializer_list<int> spoken) {
    Names names;
    for (int word : spoken) {
      for (char code : words[word].second) names.push_back(SoundFileName(code));
      names.push_back("c0.wav");
    }
    return names;
  };
  const Names longPause = Repeated("c0.wav", TextVoice::kLongPauseWords);
  const std::string input = "one\ntwo two\nthree one\nfour\nfive\nsix\nseven two\n";
  RunResult r = Say({"-o", out().string()}, input);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string whole = testing::FileBytes(out());
  EXPECT_TRUE(testing::SameSound(
      testing::CaptureData(out()),
      testing::SoundData(files({0}) + longPause + files({1, 1}) + longPause + files({2, 0}) +
                         longPause + files({3}) + longPause + files({4}) + longPause +
                         files({5}) + longPause + files({6, 1}))));
  r = Say({"--play", "--audio", "none", "-o", out().string()}, input);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(testing::FileBytes(out()), whole);
}

TEST_F(SayEndToEnd, AnUnknownWordIsSpeltByTheRulesWithNoDialogue) {
  const std::string taught = drive.Read("compiler/SPKFILES/Words.dat");
  ASSERT_EQ(taught.find("\r\nGLORBIX,"), std::string::npos);
  Names files;
  for (char code : SpellByRules("GLORBIX")) files.push_back(SoundFileName(code));
  const RunResult r = Say({"-o", out().string(), "Glorbix"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out + r.err, "");
  EXPECT_TRUE(testing::SameSound(testing::CaptureData(out()),
                                 testing::SoundData(files + Names{"c0.wav"})));
  EXPECT_EQ(drive.Read("compiler/SPKFILES/Words.dat"), taught);
}

TEST_F(SayEndToEnd, ATaughtWordIsSaidAsTaught) {
  drive.Write("compiler/Words.dat", "GLORBIX,zOrk\r\n[LONGPAUSE],0\r\n");
  const RunResult r = Say({"-o", out().string(), "glorbix"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(testing::SameSound(testing::CaptureData(out()),
                                 testing::SoundData({"z.wav", "cO.wav", "r.wav", "k.wav", "c0.wav"})));
}

// The card is the program's: BLASTER moves it, and without BLASTER it says so at every
// sound file and plays nothing.
TEST_F(SayEndToEnd, BlasterSetsTheCardAsForTheProgram) {
  RunResult r = Say({"-o", out().string(), "hi"}, "", {"BLASTER=A240 I7 D3"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(testing::SameSound(testing::CaptureData(out()),
                                 testing::SoundData(bank.SoundFiles("HI"))));
  r = Say({"-o", out().string(), "hi"}, "", {"BLASTER="});
  EXPECT_EQ(r.status, 0);
  std::string told;
  for (int file = 0; file < 3; ++file)
    told += "No BLASTER Environment Variable Set!\nSoundBlaster Card Would Not Reset!\n";
  EXPECT_EQ(r.err, told);
  EXPECT_EQ(testing::CaptureData(out()), "");
}

TEST_F(SayEndToEnd, RateWritesSixteenBitsResampled) {
  ASSERT_EQ(Say({"-o", out().string(), "hello world"}).status, 0);
  const std::string eight = testing::FileBytes(out());
  const RunResult r = Say({"-o", out().string(), "--rate=44100", "hello world"});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string sixteen = testing::FileBytes(out());
  auto field = [](const std::string& wave, std::size_t at, int size) {
    unsigned value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(wave[at + static_cast<std::size_t>(i)]);
    return value;
  };
  EXPECT_EQ(field(sixteen, 24, 4), 44100u);
  EXPECT_EQ(field(sixteen, 34, 2), 16u);
  EXPECT_EQ(field(sixteen, 40, 4), sixteen.size() - 44);
  const double frames = (eight.size() - 44) * 44100.0 / field(eight, 24, 4);
  EXPECT_NEAR((sixteen.size() - 44) / 2.0, frames, 2.0);
}

// The byte that pads an odd number of samples to an even length is no sample: the 16-bit
// file ends in the silence that the sound ends in, with no click of a full-scale sample.
TEST_F(SayEndToEnd, RateResamplesTheSamplesWithoutThePadByte) {
  ASSERT_EQ(Say({"-o", out().string(), "pizza"}).status, 0);
  const std::string eight = testing::CaptureData(out());
  ASSERT_EQ(eight.size() % 2, 1u) << "the phrase no longer plays an odd number of samples";
  ASSERT_EQ(eight.substr(eight.size() - 8), std::string(8, '\x80'));
  ASSERT_EQ(Say({"-o", out().string(), "--rate=44100", "pizza"}).status, 0);
  const std::string sixteen = testing::FileBytes(out());
  for (std::size_t at = sixteen.size() - 2 * 16; at < sixteen.size(); at += 2) {
    const auto sample = static_cast<std::int16_t>(static_cast<unsigned char>(sixteen[at]) |
                                                  static_cast<unsigned char>(sixteen[at + 1]) << 8);
    EXPECT_LE(std::abs(sample), 64) << "at byte " << at;
  }
}

// One line naming the file and why, status 1, and nothing left behind: neither under the
// name nor beside it nor in the temporary folder.
TEST_F(SayEndToEnd, AnOutputThatCannotBeWrittenIsNamedAndLeavesNothing) {
  drive.Write("plain", "x");
  fs::create_directories(drive.root() / "folder" / "inside");
  struct Case {
    std::string path;
    std::string why;
  };
  const Case cases[] = {
      {(drive.root() / "missing" / "x.wav").string(), "No such file or directory"},
      {(drive.root() / "plain" / "x.wav").string(), "Not a directory"},
      {(drive.root() / "folder").string(), "Is a directory"},
  };
  for (const Case& c : cases) {
    const RunResult r = Say({"-o", c.path, "hello"});
    EXPECT_EQ(r.status, 1) << c.path;
    EXPECT_EQ(r.err, "votri say: cannot write '" + c.path + "': " + c.why + "\n");
    EXPECT_TRUE(fs::is_empty(temp())) << c.path;
  }
  EXPECT_EQ(drive.Names(), (std::vector<std::string>{"compiler", "folder", "plain", "tmp"}));
  EXPECT_EQ(drive.Names("folder"), std::vector<std::string>{"inside"});
}

// A name that is no regular file, as /dev/null is, is written into and stays what it was: a
// named pipe here, held open by the test so that the command's writes fill it.
TEST_F(SayEndToEnd, AnOutputThatIsNoRegularFileIsWrittenIntoNotReplaced) {
  ASSERT_EQ(Say({"-o", out().string(), "hello"}).status, 0);
  const std::string expected = testing::FileBytes(out());
  const fs::path pipe = drive.root() / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const int fd = open(pipe.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_GE(fcntl(fd, F_SETPIPE_SZ, 1 << 20), static_cast<int>(expected.size()));
  const RunResult r = Say({"-o", pipe.string(), "hello"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out + r.err, "");
  std::string heard(expected.size() + 1, '\0');
  const ssize_t got = read(fd, heard.data(), heard.size());
  close(fd);
  heard.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  EXPECT_EQ(heard, expected);
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_TRUE(fs::is_empty(temp()));
  EXPECT_EQ(drive.Names(), (std::vector<std::string>{"compiler", "out.wav", "pipe", "tmp"}));
}

// A 16 KiB tmpfs in the place of a folder, removed with the test.
class SmallDisk {
 public:
  explicit SmallDisk(const fs::path& folder) : folder_(folder) {
    fs::create_directories(folder);
    mounted_ = mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=16k") == 0;
  }
  ~SmallDisk() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }

 private:
  fs::path folder_;
  bool mounted_ = false;
};

TEST_F(SayEndToEnd, AFullDiskLeavesNoHalfWrittenFile) {
  const fs::path full = drive.root() / "full";
  SmallDisk disk(full);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  const fs::path target = full / "out.wav";
  const RunResult r = Say({"-o", target.string(), "one two three four five six seven eight nine ten"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "votri say: cannot write '" + target.string() + "': No space left on device\n");
  EXPECT_TRUE(fs::is_empty(full));
  EXPECT_TRUE(fs::is_empty(temp()));
}

// The program's start-up errors, told on one line, and nothing written.
TEST_F(SayEndToEnd, ADriveWithoutItsWordListOrFolderIsTold) {
  fs::remove(drive.root() / "compiler" / "Words.dat");
  // From its arguments, from stdin to a file, and heard from stdin before any line comes.
  const std::pair<Names, std::string> runs[] = {{{"-o", out().string(), "hello"}, ""},
                                                {{"-o", out().string()}, "hello\n"},
                                                {{"--audio", "none"}, ""}};
  for (const auto& [args, input] : runs) {
    SCOPED_TRACE(args.back());
    const RunResult told = Say(args, input);
    EXPECT_EQ(told.status, 1);
    EXPECT_EQ(told.err, "votri say: File not found\n");
  }
  fs::remove_all(drive.root() / "compiler");
  RunResult r = Say({"-o", out().string(), "hello"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.starts_with("votri say: Path not found\nvotri: the drive C: folder ")) << r.err;
  EXPECT_FALSE(fs::exists(out()));
  EXPECT_TRUE(fs::is_empty(temp()));
}

TEST_F(SayEndToEnd, HelpAndWrongArguments) {
  RunResult r = RunProgram({"say", "--help"}, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.out.starts_with("Usage: votri say [OPTION]... [TEXT]...\n")) << r.out;
  r = RunProgram({"--help"}, "");
  EXPECT_NE(r.out.find("votri say"), std::string::npos) << r.out;
  const std::vector<std::string> wrong[] = {
      {"say", "--rate=44100", "hi"}, {"say", "--rate=12", "-o", "x.wav"},
      {"say", "--audio=loud"},       {"say", "--bogus"},
      {"say", "-o"}};
  for (const auto& args : wrong) {
    r = RunProgram(args, "");
    EXPECT_EQ(r.status, 2) << args[1];
    EXPECT_TRUE(r.err.starts_with("votri say: ")) << r.err;
    EXPECT_TRUE(r.err.ends_with("\nTry 'votri say --help' for more information.\n")) << r.err;
  }
}

}  // namespace
}  // namespace votri
