/*
 * Plays wave files through SoundCard and checks what reaches the hardware. Most tests compare the
 * port trace and memory writes recorded by RecordingPorts with sequences put together from the
 * helpers below; the later ones run against the emulated Pc, with the card missing, on another DMA
 * channel, or captured to a file. In both setups SetSoundBase must be given a port before PlayWave
 * is called. Errors that end the program arrive as a ProgramExit exception, which PlayStatus or
 * the test itself catches.
 */
#include "sound_fixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/pc/pc.h"
#include "support/files.h"
#include "support/temp_drive.h"

namespace votri::testing {
namespace {

using Trace = std::vector<std::string>;

// Each byte to the DSP costs a status read first. The fixture answers 7F, whose busy bit is clear,
// so exactly one read comes before each write.
Trace DspWrites(std::initializer_list<const char*> bytes) {
  Trace trace;
  for (const char* b : bytes) {
    trace.push_back("in 22C");
    trace.push_back(std::string("out 22C ") + b);
  }
  return trace;
}

// The left operand must already be a Trace, which is why the chains below start with Trace{...},
// DspWrites or a named trace.
Trace operator+(Trace a, const Trace& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Channel 1, the buffer at 2A51:0004 (physical 2A514), count as two hex bytes.
Trace DmaProgram(const char* countLow, const char* countHigh) {
  // The order matters to the DMA controller: mask the channel, reset the byte flip-flop, set the
  // mode, then send address and count low byte first, and unmask last. The count is the length
  // less one: 7053 bytes give 7052, or 1B8C.
  return {"out 0A 05", "out 0C 00", "out 0B 49", "out 02 14", "out 02 A5", "out 83 02",
          std::string("out 03 ") + countLow, std::string("out 03 ") + countHigh, "out 0A 01"};
}

// The fixture's FF shows the transfer as complete at once, so this is the shortest wait: two DMA
// status reads, then the read of 22E that acknowledges the card's interrupt.
const Trace kBlockEnd = {"in 08", "in 08", "in 22E"};
// Port 224 selects a mixer register and 225 sets its value, so these writes work only in pairs.
const Trace kMonoMixer = {"out 224 00", "out 225 00", "out 224 22", "out 225 19"};

class PlaybackTest : public SoundFixture {
 protected:
  void AddWave(const std::string& name, const WaveFile& file) {
    dos.SetFile(name, file.Bytes());
  }
  static WaveFile Samples(std::size_t n) {
    WaveFile file;
    // 80 is the midpoint of unsigned 8-bit samples, that is, silence.
    file.samples.resize(n, '\x80');
    return file;
  }
};

// 7054 samples make a block of 7053 and one of a single byte, whose count is 0. The time constant
// and mixer writes belong to the first block only; the speaker goes on (D1) before the first block
// and off (D3) after the last.
TEST_F(PlaybackTest, TwoBlocksPortByPort) {
  AddWave("cA.wav", Samples(7054));
  EXPECT_EQ(PlayStatus("cA.wav"), -1);
  Trace expected = Trace{"out 226 01", "out 226 00", "in 22E", "in 22A"} +
                   DspWrites({"D1"}) +
                   DmaProgram("8C", "1B") + DspWrites({"40", "B1"}) + kMonoMixer +
                   DspWrites({"14", "8C", "1B"}) + kBlockEnd +
                   DmaProgram("00", "00") + DspWrites({"14", "00", "00"}) + kBlockEnd +
                   Trace{"out 20 20"} + DspWrites({"D3"});
  EXPECT_EQ(ports.trace, expected);
  ASSERT_EQ(ports.memory.size(), 2u);
  EXPECT_EQ(ports.memory[0].first, 0x2A514u);
  EXPECT_EQ(ports.memory[0].second.size(), 7053u);
  EXPECT_EQ(ports.memory[1].second.size(), 1u);
  EXPECT_FALSE(dos.IsOpen(1));
  EXPECT_TRUE(Printed().empty());
}

// A length that is an exact multiple must not be followed by an empty block, whose count of length
// less one would wrap round.
TEST_F(PlaybackTest, ExactlyOneFullBlock) {
  AddWave("cA.wav", Samples(7053));
  card.PlayWave("cA.wav");
  ASSERT_EQ(ports.memory.size(), 1u);
  EXPECT_EQ(ports.memory[0].second.size(), 7053u);
  EXPECT_EQ(std::count(ports.trace.begin(), ports.trace.end(), "out 0A 05"), 1);
}

TEST_F(PlaybackTest, RateStereoAndHighSpeedOnBlockOne) {
  struct Case {
    std::int16_t channels;
    std::int32_t sampleRate, byteRate;
    Trace block;
  };
  // Stereo adds one register pair after the mono ones.
  const Trace stereoMixer = kMonoMixer + Trace{"out 224 0E", "out 225 22"};
  // High speed begins just above a byte rate of 22000: 22000 still uses command 14, while 22001
  // sends the length with 48 and starts with 91. Stereo at 11025 has 22050 bytes a second and so
  // is high speed too. Ten samples give the count 09 00.
  const Case cases[] = {
      {1, 11025, 11025, DspWrites({"40", "B1"}) + kMonoMixer + DspWrites({"14", "09", "00"})},
      {1, 22050, 22050,
       DspWrites({"40", "D6"}) + kMonoMixer + DspWrites({"48", "09", "00", "91"})},
      {2, 22050, 44100,
       DspWrites({"40", "EB"}) + stereoMixer + DspWrites({"48", "09", "00", "91"})},
      {2, 11025, 22050,
       DspWrites({"40", "D9"}) + stereoMixer + DspWrites({"48", "09", "00", "91"})},
      {1, 22000, 22000, DspWrites({"40", "D6"}) + kMonoMixer + DspWrites({"14", "09", "00"})},
      {1, 22001, 22001,
       DspWrites({"40", "D6"}) + kMonoMixer + DspWrites({"48", "09", "00", "91"})},
  };
  for (const Case& c : cases) {
    RecordingPorts recorded;
    SoundCard player(screen.console, dos, recorded);
    player.SetSoundBase(player.GetBlasterPort());
    WaveFile file = Samples(10);
    file.channels = c.channels;
    file.sampleRate = c.sampleRate;
    file.byteRate = c.byteRate;
    AddWave("a.wav", file);
    player.PlayWave("a.wav");
    // Unmasking the channel is the last step of the DMA setup, so what follows it is the block's
    // own DSP and mixer traffic, cut to the length of the expected part.
    Trace block = recorded.TraceFrom("out 0A 01");
    block.erase(block.begin());
    block.resize(c.block.size());
    EXPECT_EQ(block, c.block) << c.sampleRate << " " << c.byteRate;
  }
}

TEST(TimeConstantTest, FromTheRatePlus1650) {
  // The results fit 256 - 1000000 / (channels * (rate + 1650)), rounded to nearest: 1000000 /
  // 12675 is 78.9, giving 177.
  EXPECT_EQ(TimeConstant(11025, 1), 177);
  EXPECT_EQ(TimeConstant(22050, 1), 214);
  EXPECT_EQ(TimeConstant(22050, 2), 235);
  EXPECT_EQ(TimeConstant(-1650, 1), -32768);  // no rate at all: the lowest, no overflow
}

// A data length past the end of the file plays the samples the file holds, and no more.
TEST_F(PlaybackTest, DataIsPlayedUpToTheEndOfTheFile) {
  // The larger claim would overflow 32 bits if the data start were added to it.
  for (std::int32_t claimed : {10, 0x7FFFFFFF}) {
    RecordingPorts played;
    SoundCard card(screen.console, dos, played);
    card.SetSoundBase(card.GetBlasterPort());
    WaveFile file = Samples(3);
    file.samples = "\x81\x82\x83";
    file.dataLength = claimed;
    AddWave("a.wav", file);
    card.PlayWave("a.wav");
    ASSERT_EQ(played.memory.size(), 1u) << claimed;
    EXPECT_EQ(played.memory[0].second, "\x81\x82\x83") << claimed;
  }
}

// The speaker is still switched on and off, but no DMA is set up and no block end is awaited.
TEST_F(PlaybackTest, EmptyDataPlaysNoBlock) {
  AddWave("a.wav", Samples(0));
  card.PlayWave("a.wav");
  EXPECT_TRUE(ports.memory.empty());
  EXPECT_EQ(ports.TraceFrom("out 22C D1"), (Trace{"out 22C D1", "out 20 20"} +
                                            DspWrites({"D3"})));
}

TEST_F(PlaybackTest, BadCardStatesEndTheProgramBeforeAnythingIsTouched) {
  for (auto [base, message] : {std::pair{kBadDmaChannel, "Bad DMA Channel specified!"},
                               std::pair{kNoPortBase, "No Port Base Address Given!"}}) {
    ConsoleFixture console;
    RecordingPorts untouched;
    SoundCard player(console.console, dos, untouched);
    player.SetSoundBase(base);
    try {
      player.PlayWave("cA.wav");
      ADD_FAILURE() << message;
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.status, kExitFatal);
    }
    EXPECT_EQ(console.LinesSinceClear(), Trace{message});
    EXPECT_TRUE(untouched.trace.empty());
    // Reading a header creates a missing file, so its absence shows that the card's state is
    // checked before the file is opened.
    EXPECT_FALSE(dos.File("cA.wav").has_value());
  }
}

// The card is reset before the header is read, so a refused file leaves the reset in the trace but
// no speaker command.
TEST_F(PlaybackTest, ABadWaveFileEndsTheProgram) {
  EXPECT_EQ(PlayStatus("cQ.wav"), kExitFatal);
  EXPECT_EQ(Printed(), (Trace{"Bad Wave File Format", "cQ.wav",
                              "Probably file not found. Check directory.",
                              "Or you need to program this word in. It can't be guessed."}));
  EXPECT_EQ(dos.File("cQ.wav"), std::string());
  EXPECT_EQ(ports.trace.back(), "in 22A");  // reset, then nothing more
}

TEST_F(PlaybackTest, ACardThatWillNotResetIsReportedAndPlayedAllTheSame) {
  ports.answers[0x22A] = [] { return std::uint8_t{0x00}; };
  AddWave("a.wav", Samples(5));
  EXPECT_EQ(PlayStatus("a.wav"), -1);
  EXPECT_EQ(Printed(), Trace{"SoundBlaster Card Would Not Reset!"});
  EXPECT_EQ(ports.memory.size(), 1u);
}

// The transfer never shows as complete. Giving up closes the file but skips the interrupt
// acknowledgement and the speaker-off command, so the last access is a status read.
TEST_F(PlaybackTest, ABlockThatNeverEndsIsGivenUpSilently) {
  ports.answers[0x08] = [] { return std::uint8_t{0x00}; };
  AddWave("a.wav", Samples(7054));
  EXPECT_EQ(PlayStatus("a.wav"), -1);
  EXPECT_EQ(ports.memory.size(), 1u);  // no second block
  EXPECT_EQ(ports.trace.back(), "in 08");
  EXPECT_FALSE(dos.IsOpen(1));
  EXPECT_TRUE(Printed().empty());
}

// A keyboard on which a Ctrl+C comes when the test says.
class BreakingKeyboard : public ScriptedKeyboard {
 public:
  // The exchange clears the request as it reports it, so one Ctrl+C is seen once.
  bool BreakRequested() override { return std::exchange(asked, false); }
  bool asked = false;
};

// A Ctrl+C that comes while a block plays breaks at the next status read: the rest of the
// block, and the block after it, are never waited for.
TEST(DmaWaitTest, ABreakDuringABlockIsTakenAtTheNextStatusRead) {
  Screen screen;
  BreakingKeyboard keys;
  Console console{screen, keys};
  TickingDos dos;
  RecordingPorts ports;
  SoundCard card{console, dos, ports};
  dos.environment["BLASTER"] = "A220 I5 D1 T4";
  card.SetSoundBase(card.GetBlasterPort());
  WaveFile twoBlocks;
  twoBlocks.samples.resize(SoundCard::kBlockSize + 1, '\x80');
  dos.SetFile("a.wav", twoBlocks.Bytes());
  int statusReads = 0;
  ports.answers[0x08] = [&] {
    // The request is raised during the fifth read, which still answers "not done"; a sixth read
    // would mean that the wait loop had missed it.
    if (++statusReads == 5) keys.asked = true;
    return static_cast<std::uint8_t>(statusReads < 100 ? 0x00 : 0xFF);  // ends at read 100
  };
  int status = -1;
  try {
    card.PlayWave("a.wav");
  } catch (const ProgramExit& exit) {
    status = exit.status;
  }
  EXPECT_EQ(status, kExitBreak);
  EXPECT_EQ(statusReads, 5);
  EXPECT_EQ(ports.memory.size(), 1u);
}

// The emulated PC with its card where the BLASTER given puts it, its sound heard nowhere
// and captured where a path is given.
std::unique_ptr<Pc> SilentPc(const char* blaster, const std::string& capture = "") {
  return std::make_unique<Pc>(CardSettingFromBlaster(blaster), std::make_unique<SilentOutput>(),
                              capture.empty() ? nullptr : std::make_unique<WaveCapture>(capture));
}

// The program against the emulated PC with no card where it looks.
class NoCardTest : public ::testing::Test {
 protected:
  // The program reads its BLASTER, the PC puts its card where its own says.
  std::vector<std::string> PlayTwice(const char* programBlaster, const char* pcBlaster) {
    std::unique_ptr<Pc> pc = SilentPc(pcBlaster);
    SoundCard card(screen.console, dos, *pc);
    dos.environment["BLASTER"] = programBlaster;
    card.SetSoundBase(card.GetBlasterPort());
    WaveFile file;
    dos.SetFile("a.wav", file.Bytes());
    card.PlayWave("a.wav");
    card.PlayWave("a.wav");
    EXPECT_FALSE(dos.IsOpen(1));
    return screen.LinesSinceClear();
  }
  ConsoleFixture screen;
  TickingDos dos;
};

// Neither message ends the program, so the second call goes the same way and prints both again.
TEST_F(NoCardTest, NoBlasterIsSaidBeforeEverySoundFile) {
  EXPECT_EQ(PlayTwice("", ""),
            (Trace{"No BLASTER Environment Variable Set!", "SoundBlaster Card Would Not Reset!",
                   "No BLASTER Environment Variable Set!",
                   "SoundBlaster Card Would Not Reset!"}));
}

TEST_F(NoCardTest, APortWhereTheCardIsNot) {
  EXPECT_EQ(PlayTwice("A240 D1", "A220 D1"),
            (Trace{"SoundBlaster Card Would Not Reset!", "SoundBlaster Card Would Not Reset!"}));
}

// The port matches, so the reset succeeds; the wrong channel is not reported, and PlayWave still
// returns both times.
TEST_F(NoCardTest, TheCardOnAnotherDmaChannel) {
  EXPECT_TRUE(PlayTwice("A220 D3", "A220 D1").empty());
}

TEST(CaptureTest, HoldsEveryDataByteOfEveryFileAtTheFirstRate) {
  const TempDrive scratch;  // removed with the capture
  const auto path = scratch.root() / "capture.wav";
  ConsoleFixture screen;
  TickingDos dos;
  WaveFile first;
  first.samples = std::string(7060, '\x90');
  WaveFile second;
  second.sampleRate = 22050;
  second.samples = std::string(3, '\x70');
  dos.SetFile("a.wav", first.Bytes());
  dos.SetFile("b.wav", second.Bytes());
  {
    // The inner scope destroys the Pc, and with it the capture, before the file is read back.
    std::unique_ptr<Pc> pc = SilentPc("A220 I5 D1 T4", path.string());
    SoundCard card(screen.console, dos, *pc);
    dos.environment["BLASTER"] = "A220 I5 D1 T4";
    card.SetSoundBase(card.GetBlasterPort());
    card.PlayWave("a.wav");
    card.PlayWave("b.wav");
  }
  const std::string captured = FileBytes(path);
  // The 7063 data bytes are odd in number, so a pad byte follows them; the length field at offset
  // 40 doesn't count it.
  ASSERT_EQ(captured.size(), 44u + 7063u + 1u);
  // The rate is the one the card really plays: 11025 gives time constant 177, and 1000000 / (256 -
  // 177) is 12658. The second file's 22050 leaves it unchanged.
  EXPECT_EQ(WaveFile::Le(12658, 4), captured.substr(24, 4));
  EXPECT_EQ(WaveFile::Le(7063, 4), captured.substr(40, 4));
  EXPECT_EQ(captured.substr(44, 7063), first.samples + second.samples);
}

}  // namespace
}  // namespace votri::testing
