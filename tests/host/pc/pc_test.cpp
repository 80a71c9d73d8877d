#include "host/pc/pc.h"

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <vector>

#include "host/pc/make_pc.h"
#include "support/files.h"
#include "support/temp_drive.h"

// The first period an audio device plays once started, taken at the very moment it is
// started, as if its audio thread ran at once; when armed, the next start takes it. The
// program's calls to open and start a device come here first (this file's definitions
// stand before SDL's), and go on to SDL's.
struct DeviceStart {
  bool armed = false;
  SDL_AudioCallback callback = nullptr;
  void* userdata = nullptr;
  Uint32 periodBytes = 0;
  std::vector<float> firstPeriod;
};

DeviceStart& NextDeviceStart() {
  static DeviceStart start;
  return start;
}

template <typename Function>
Function RealSdl(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

extern "C" SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture,
                                                 const SDL_AudioSpec* desired,
                                                 SDL_AudioSpec* obtained, int allowed_changes) {
  static const auto open = RealSdl<decltype(&SDL_OpenAudioDevice)>("SDL_OpenAudioDevice");
  const SDL_AudioDeviceID id = open(device, iscapture, desired, obtained, allowed_changes);
  DeviceStart& start = NextDeviceStart();
  start.callback = desired->callback;
  start.userdata = desired->userdata;
  start.periodBytes = obtained != nullptr ? obtained->size : 0;
  return id;
}

extern "C" void SDL_PauseAudioDevice(SDL_AudioDeviceID dev, int pause_on) {
  static const auto pause = RealSdl<decltype(&SDL_PauseAudioDevice)>("SDL_PauseAudioDevice");
  DeviceStart& start = NextDeviceStart();
  if (pause_on == 0 && start.armed && start.callback != nullptr) {
    start.armed = false;
    std::vector<Uint8> stream(start.periodBytes);
    SDL_LockAudioDevice(dev);
    start.callback(start.userdata, stream.data(), static_cast<int>(stream.size()));
    SDL_UnlockAudioDevice(dev);
    start.firstPeriod.resize(stream.size() / sizeof(float));
    std::memcpy(start.firstPeriod.data(), stream.data(), start.firstPeriod.size() * sizeof(float));
  }
  pause(dev, pause_on);
}

namespace votri {
namespace {

using testing::FileBytes;
using testing::TempDrive;

constexpr std::uint32_t kBuffer = 0x2A514;

// An output that plays `period` frames each time the card waits for it.
class PacedOutput : public SoundOutput {
 public:
  explicit PacedOutput(std::size_t period) : period_(period), budget_(period) {}
  std::size_t Room(double) override { return budget_; }
  // The host's wait: the listener plays a period.
  void Advance() {
    ++waits;
    budget_ += period_;
  }
  void Play(std::span<const float> stereo, double frameRate) override {
    samples.insert(samples.end(), stereo.begin(), stereo.end());
    rate = frameRate;
    budget_ -= stereo.size() / 2;
  }
  void Drain() override { ++drains; }

  std::vector<float> samples;
  double rate = 0;
  int waits = 0;
  int drains = 0;

 private:
  std::size_t period_;
  std::size_t budget_;
};


std::uint32_t Field(const std::string& bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width; i-- > 0;) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

// The loudest of the samples.
float Peak(const std::vector<float>& samples) {
  return std::accumulate(samples.begin(), samples.end(), 0.0f,
                         [](float m, float s) { return std::max(m, std::abs(s)); });
}

// Drives the card at 0x220 on channel 1 port by port, as a DOS program would.
class PcTest : public ::testing::Test {
 protected:
  void MakeMachine(std::unique_ptr<SoundOutput> output,
                   std::unique_ptr<WaveCapture> capture = nullptr,
                   CardSetting card = CardSetting{}) {
    std::function<void(SoundOutput::Clock::time_point)> wait;
    if (auto* paced = dynamic_cast<PacedOutput*>(output.get())) {
      wait = [paced](SoundOutput::Clock::time_point) { paced->Advance(); };
    }
    pc = std::make_unique<Pc>(card, std::move(output), std::move(capture), wait);
  }
  void Reset() {
    pc->Out(0x226, 1);
    pc->Out(0x226, 0);
  }
  void Dsp(std::initializer_list<std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) pc->Out(0x22C, b);
  }
  void Mixer(std::uint8_t reg, std::uint8_t value) {
    pc->Out(0x224, reg);
    pc->Out(0x225, value);
  }
  void ProgramDma(int channel, std::uint16_t count) {
    pc->Out(0x0A, channel + 4);
    pc->Out(0x0C, 0);
    pc->Out(0x0B, channel + 0x48);
    pc->Out(2 * channel, kBuffer & 0xFF);
    pc->Out(2 * channel, kBuffer >> 8 & 0xFF);
    pc->Out(std::array<std::uint16_t, 4>{0x87, 0x83, 0x81, 0x82}[channel], kBuffer >> 16);
    pc->Out(2 * channel + 1, count & 0xFF);
    pc->Out(2 * channel + 1, count >> 8);
    pc->Out(0x0A, channel);
  }
  // Starts a block of the bytes and polls the status; the number of reads after the
  // clearing one until the terminal count, or -1 when it did not come in 10000 reads.
  int PlayBlock(const std::vector<std::uint8_t>& bytes, bool highSpeed = false,
                int dmaChannel = 1) {
    pc->WriteMemory(kBuffer, bytes);
    auto count = static_cast<std::uint16_t>(bytes.size() - 1);
    ProgramDma(dmaChannel, count);
    if (highSpeed) {
      Dsp({0x48, static_cast<std::uint8_t>(count & 0xFF), static_cast<std::uint8_t>(count >> 8),
           0x91});
    } else {
      Dsp({0x14, static_cast<std::uint8_t>(count & 0xFF), static_cast<std::uint8_t>(count >> 8)});
    }
    pc->In(0x08);
    for (int reads = 1; reads <= 10000; ++reads) {
      if (pc->In(0x08) & (1 << dmaChannel)) return reads;
    }
    return -1;
  }

  TempDrive scratch;  // removed with what the test wrote there, after the machine
  std::unique_ptr<Pc> pc;
};

TEST_F(PcTest, UnusedPortsReadFF) {
  MakeMachine(std::make_unique<SilentOutput>());
  for (std::uint16_t port : {0x20, 0x21, 0x80, 0x84, 0xC1, 0xE0, 0x221, 0x22F, 0x300}) {
    EXPECT_EQ(pc->In(port), 0xFF) << std::hex << port;
  }
}

TEST_F(PcTest, DspResetHandshake) {
  MakeMachine(std::make_unique<SilentOutput>());
  EXPECT_EQ(pc->In(0x22E) & 0x80, 0);
  pc->Out(0x226, 1);
  EXPECT_EQ(pc->In(0x22C) & 0x80, 0x80);  // busy while held in reset
  pc->Out(0x226, 0);
  EXPECT_EQ(pc->In(0x22C) & 0x80, 0);
  EXPECT_EQ(pc->In(0x22E) & 0x80, 0x80);
  EXPECT_EQ(pc->In(0x22A), 0xAA);
  EXPECT_EQ(pc->In(0x22E) & 0x80, 0);
}

TEST_F(PcTest, BlockWithoutListenerCompletesAtTheFirstPollAfterTheClearingRead) {
  std::filesystem::path path = scratch.root() / "silent.wav";
  MakeMachine(std::make_unique<SilentOutput>(), std::make_unique<WaveCapture>(path));
  Reset();
  Dsp({0xD1, 0x40, 177});
  EXPECT_EQ(PlayBlock({0x80, 0x90, 0x70}), 1);
  EXPECT_EQ(PlayBlock({0x81}), 1);
  pc->Finish();
  std::string file = FileBytes(path);
  ASSERT_EQ(file.size(), 44u + 4u);  // four bytes with the pad byte
  EXPECT_EQ(Field(file, 24, 4), 12658u);  // 1 000 000 / (256 - 177)
  EXPECT_EQ(Field(file, 40, 4), 4u);
  EXPECT_EQ(file.substr(44, 4), std::string("\x80\x90\x70\x81"));
}

// Nothing is made for an output that nobody hears, while the capture still takes every
// byte and the block ends as it would.
TEST_F(PcTest, AnOutputNobodyHearsIsGivenNothingButTheCaptureTakesEveryByte) {
  struct UnheardOutput : SilentOutput {
    void Play(std::span<const float>, double) override { ++plays; }
    int plays = 0;
  };
  auto output = std::make_unique<UnheardOutput>();
  UnheardOutput& unheard = *output;
  std::filesystem::path path = scratch.root() / "unheard.wav";
  MakeMachine(std::move(output), std::make_unique<WaveCapture>(path));
  Reset();
  Dsp({0xD1, 0x40, 177});
  EXPECT_EQ(PlayBlock({0x80, 0x90, 0x70, 0x81}), 1);
  pc->Finish();
  EXPECT_EQ(unheard.plays, 0);
  EXPECT_EQ(FileBytes(path).substr(44), std::string("\x80\x90\x70\x81"));
}

TEST_F(PcTest, BlockLastsAsLongAsTheOutputTakesToPlayIt) {
  auto output = std::make_unique<PacedOutput>(100);
  PacedOutput& heard = *output;
  MakeMachine(std::move(output));
  Reset();
  Dsp({0xD1, 0x40, 206});  // 20 000 frames a second
  std::vector<std::uint8_t> block(1000, 0xC0);
  EXPECT_EQ(PlayBlock(block), 10);
  EXPECT_EQ(heard.waits, 9);
  ASSERT_EQ(heard.samples.size(), 2000u);
  EXPECT_DOUBLE_EQ(heard.rate, 20000.0);
  float defaultGain = static_cast<float>(std::pow(10.0, -12.0 / 20));  // level 4 of 7
  EXPECT_FLOAT_EQ(heard.samples[0], 0.5f * defaultGain);
  EXPECT_FLOAT_EQ(heard.samples[1], 0.5f * defaultGain);
}

TEST_F(PcTest, MasterVolumeSpeakerAndStereo) {
  auto output = std::make_unique<PacedOutput>(1 << 20);
  PacedOutput& heard = *output;
  MakeMachine(std::move(output));
  Reset();
  Dsp({0x40, 236});
  PlayBlock({0xFF});
  EXPECT_EQ(heard.samples, (std::vector<float>{0, 0}));  // speaker still off

  heard.samples.clear();
  Dsp({0xD1});
  Mixer(0x00, 0x00);
  Mixer(0x22, 0x19);
  Mixer(0x0E, 0x22);
  pc->Out(0x224, 0x22);
  EXPECT_EQ(pc->In(0x225), 0x19);
  PlayBlock({0x00, 0xC0, 0x40, 0x80}, true);
  EXPECT_DOUBLE_EQ(heard.rate, 25000.0);  // 50 000 samples a second, two to a frame
  float left = static_cast<float>(std::pow(10.0, -28.0 / 20));   // level 0
  float right = static_cast<float>(std::pow(10.0, -12.0 / 20));  // level 4
  ASSERT_EQ(heard.samples.size(), 4u);
  EXPECT_FLOAT_EQ(heard.samples[0], -1.0f * left);
  EXPECT_FLOAT_EQ(heard.samples[1], 0.5f * right);
  EXPECT_FLOAT_EQ(heard.samples[2], -0.5f * left);
  EXPECT_FLOAT_EQ(heard.samples[3], 0.0f);

  // Mono, as the program plays its voice: both ears at the louder of the two levels.
  heard.samples.clear();
  Mixer(0x0E, 0x00);
  PlayBlock({0x00});
  EXPECT_EQ(heard.samples, (std::vector<float>{-1.0f * right, -1.0f * right}));

  Mixer(0x00, 0x00);
  pc->Out(0x224, 0x0E);
  EXPECT_EQ(pc->In(0x225), 0x00);
}

TEST_F(PcTest, NoTerminalCountAndNoWaitWhenTheCardsChannelIsNotProgrammed) {
  auto output = std::make_unique<PacedOutput>(1);
  PacedOutput& heard = *output;
  MakeMachine(std::move(output));
  Reset();
  Dsp({0xD1, 0x40, 177});
  EXPECT_EQ(PlayBlock(std::vector<std::uint8_t>(100, 0x80), false, 3), -1);
  EXPECT_EQ(heard.waits, 0);
  EXPECT_TRUE(heard.samples.empty());
}

TEST_F(PcTest, ResetStopsARunningTransfer) {
  auto output = std::make_unique<PacedOutput>(0);
  PacedOutput& heard = *output;
  MakeMachine(std::move(output));
  Reset();
  Dsp({0x40, 177});
  pc->WriteMemory(kBuffer, std::vector<std::uint8_t>(50, 0x80));
  ProgramDma(1, 49);
  Dsp({0x14, 49, 0});
  pc->In(0x08);  // one period played
  Reset();
  pc->In(0x08);
  pc->In(0x08);
  EXPECT_EQ(heard.waits, 1);
}

// After a break the output goes on asking for sound; the card gives it no more of the block.
TEST_F(PcTest, ABreakLeavesTheBlockUnplayed) {
  auto output = std::make_unique<PacedOutput>(10);
  PacedOutput& heard = *output;
  MakeMachine(std::move(output));
  Reset();
  Dsp({0xD1, 0x40, 177});
  pc->WriteMemory(kBuffer, std::vector<std::uint8_t>(100, 0xE0));
  ProgramDma(1, 99);
  Dsp({0x14, 99, 0});
  pc->In(0x08);
  const std::size_t played = heard.samples.size();
  ASSERT_GT(played, 0u);
  pc->StopSound();
  for (int i = 0; i < 3; ++i) {
    heard.Advance();
    pc->ServeAudio();
  }
  EXPECT_EQ(heard.samples.size(), played);
}

TEST_F(PcTest, CardAnswersWhereBlasterPutsIt) {
  struct Case {
    const char* blaster;
    std::uint16_t base;
    int channel;
  };
  for (const Case& c : {Case{"A220 I5 D1 T4", 0x220, 1}, Case{"a240 i7 d3", 0x240, 3},
                        Case{"A280 D0", 0x280, 0}, Case{"A220 D5", 0x220, 1},
                        Case{"I5 D3", 0x220, 1}, Case{"A000 D3", 0x220, 1},
                        Case{"A240", 0x220, 1}, Case{"", 0x220, 1},
                        // the D field read as the program reads it
                        Case{"A220 D 3", 0x220, 3}, Case{"A240 D1.6", 0x240, 2}}) {
    CardSetting setting = CardSettingFromBlaster(c.blaster);
    EXPECT_EQ(setting.base, c.base) << c.blaster;
    EXPECT_EQ(setting.dmaChannel, c.channel) << c.blaster;
  }
}

// Where the card's ports meet the DMA controllers' the controllers answer, and the card
// answers at its ports anywhere, also past the first 1024 ports and across that boundary.
TEST(PcPortsTest, EachPortIsAnsweredByTheFirstPartThatHasIt) {
  struct Card {
    const char* blaster;
    std::uint16_t base;
  };
  for (const Card& card : {Card{"A80 D1", 0x80}, Card{"A220 D1", 0x220},
                           Card{"A3F8 D1", 0x3F8}, Card{"AF20 D1", 0xF20}}) {
    SCOPED_TRACE(card.blaster);
    const std::uint16_t base = card.base;
    Pc pc(CardSettingFromBlaster(card.blaster), std::make_unique<SilentOutput>(), nullptr);
    const auto at = [&](int offset) { return static_cast<std::uint16_t>(base + offset); };
    pc.Out(at(0x6), 1);
    pc.Out(at(0x6), 0);
    EXPECT_EQ(pc.In(at(0xE)), 0xFF);  // the reset's answer waits
    if (base == 0x80) {
      // 0x8A is the page register of channel 7: the card's data is not read there.
      EXPECT_EQ(pc.In(at(0xA)), 0x00);
      pc.Out(at(0xA), 0x5C);
      EXPECT_EQ(pc.In(at(0xA)), 0x5C);
    } else {
      EXPECT_EQ(pc.In(at(0xA)), 0xAA);
      EXPECT_EQ(pc.In(at(0xE)), 0x7F);
    }
    EXPECT_EQ(pc.In(at(0x10)), 0xFF);
  }
}

// Reads that answer as the last one did, with no write between, are paced as on the bus,
// which is what keeps the wait for a card that never answers its reset asleep; a write
// between two reads ends the pace.
TEST(PcPacingTest, UnchangingReadsArePacedUntilAWrite) {
  int pauses = 0;
  Pc pc(CardSettingFromBlaster("A240 D1"), std::make_unique<SilentOutput>(), nullptr, {},
        PortPacing([&pauses](std::chrono::microseconds) { ++pauses; }));
  constexpr int kReads = 10 * PortPacing::kReadsPerPause;
  for (int i = 0; i < kReads; ++i) pc.In(0x22E);  // the reset's poll where no card is
  EXPECT_EQ(pauses, 10);
  for (int i = 0; i < kReads; ++i) {
    pc.In(0x22E);
    pc.Out(0x226, 0);
  }
  EXPECT_EQ(pauses, 10);
}

// SDL's output alone: no PulseAudio server answers at that address.
void NoPulseServer() { setenv("PULSE_SERVER", "unix:/nonexistent/votri-test/native", 1); }

TEST(MakePcTest, WithoutAnAudioDeviceSaysSoOnceAndGoesOnSilently) {
  NoPulseServer();
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::vector<std::string> told;
  ::testing::internal::CaptureStderr();
  std::unique_ptr<Pc> pc = MakePc(
      {AudioMode::kDevice, "", "A220 D1", {}, [&](const std::string& text) { told.push_back(text); }});
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");  // the console shows the notice
  ::testing::internal::CaptureStderr();
  MakePc({AudioMode::kAuto, "", "A220 D1", {}, {}});
  const std::string onStderr = ::testing::internal::GetCapturedStderr();
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("PULSE_SERVER");
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(told[0].starts_with("no audio device (")) << told[0];
  EXPECT_TRUE(told[0].ends_with("); going on without sound")) << told[0];
  EXPECT_EQ(onStderr, "votri: " + told[0] + "\n");  // without a console to tell
  pc->Out(0x226, 1);
  pc->Out(0x226, 0);
  EXPECT_EQ(pc->In(0x22A), 0xAA);
}

// The PC on SDL's disk driver, which plays into a file in real time, with the host's wait
// on the output's ready descriptor alone.
class DevicePcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove(played);
    NoPulseServer();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", played.c_str(), 1);
    pc = MakePc({AudioMode::kDevice, "", "A240 D3",
                 [this](SoundOutput::Clock::time_point) { WaitOnce(1000); }, {}});
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("PULSE_SERVER");
    ASSERT_GE(pc->audioReadyFd(), 0);
  }

  void WaitOnce(int milliseconds) {
    pollfd ready{pc->audioReadyFd(), POLLIN, 0};
    if (poll(&ready, 1, milliseconds) == 1) pc->ServeAudio();
  }
  // A program waiting at a prompt for that long.
  void Idle(std::chrono::milliseconds time) {
    for (auto end = std::chrono::steady_clock::now() + time;
         std::chrono::steady_clock::now() < end;) {
      WaitOnce(50);
    }
  }

  // Plays 2000 bytes of a loud square wave on channel 3; the status reads until the
  // terminal count.
  int PlayBlock() {
    pc->Out(0x246, 1);
    pc->Out(0x246, 0);
    for (std::uint8_t b : {0xD1, 0x40, 177}) pc->Out(0x24C, b);
    std::vector<std::uint8_t> block(2000);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = i % 20 < 10 ? 0xE0 : 0x20;
    pc->WriteMemory(0x10000, block);
    for (auto [port, value] : std::vector<std::pair<int, int>>{
             {0x0A, 7}, {0x0C, 0}, {0x0B, 0x4B}, {0x06, 0}, {0x06, 0}, {0x82, 1},
             {0x07, 0xCF}, {0x07, 0x07}, {0x0A, 3}, {0x24C, 0x14}, {0x24C, 0xCF}, {0x24C, 0x07}}) {
      pc->Out(static_cast<std::uint16_t>(port), static_cast<std::uint8_t>(value));
    }
    pc->In(0x08);
    int reads = 1;
    while (!(pc->In(0x08) & 0x08) && reads < 10000) ++reads;
    return reads;
  }

  // The loudest sample the device has played since it was last opened, in its first
  // periods when periods is given.
  float Loudest(std::size_t periods = 0) const {
    std::string device = FileBytes(played);
    if (periods > 0) device.resize(std::min(device.size(), periods * kPeriodBytes));
    std::vector<float> samples(device.size() / sizeof(float));
    std::memcpy(samples.data(), device.data(), samples.size() * sizeof(float));
    return Peak(samples);
  }

  static constexpr std::size_t kPeriodBytes = 512 * 2 * sizeof(float);
  TempDrive scratch;  // removed with what the test wrote there
  std::filesystem::path played = scratch.root() / "device.raw";
  std::unique_ptr<Pc> pc;
};

TEST_F(DevicePcTest, PlaysThroughTheAudioDevice) {
  const int reads = PlayBlock();
  EXPECT_LT(reads, 10000);
  EXPECT_GT(reads, 2);  // the block took several device periods
  pc->Finish();
  pc.reset();
  EXPECT_GT(Loudest(), 0.1f);
}

// A device opened again for a sound has the sound queued when it starts: its first period,
// however soon its thread takes it, is the sound and not silence.
TEST_F(DevicePcTest, ADeviceOpenedAgainStartsOnTheSound) {
  PlayBlock();
  Idle(std::chrono::milliseconds(400));  // the device rests
  NextDeviceStart().armed = true;
  EXPECT_LT(PlayBlock(), 10000);
  pc->Finish();
  ASSERT_FALSE(NextDeviceStart().armed) << "the device was not started again";
  const std::vector<float>& first = NextDeviceStart().firstPeriod;
  ASSERT_FALSE(first.empty());
  EXPECT_GT(Peak(first), 0.1f);
}

// Once the card has been quiet a while the device is closed (the disk driver's file stops
// growing); the next sound opens it again (the driver starts a new file), and is in the
// first period the device plays, not behind a period of silence.
TEST_F(DevicePcTest, TheDeviceRestsWhenQuietAndWakesForTheNextSound) {
  PlayBlock();
  Idle(std::chrono::milliseconds(400));
  const auto rested = std::filesystem::file_size(played);
  Idle(std::chrono::milliseconds(100));
  EXPECT_EQ(std::filesystem::file_size(played), rested);
  EXPECT_LT(PlayBlock(), 10000);
  pc->Finish();
  EXPECT_GT(Loudest(1), 0.1f);
  EXPECT_LT(std::filesystem::file_size(played), rested);
}

}  // namespace
}  // namespace votri
