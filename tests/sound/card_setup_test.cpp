#include "sound_fixture.h"

namespace votri::testing {
namespace {

using Trace = std::vector<std::string>;

TEST_F(SoundFixture, TheCardFindsItsPortAndChannelInBlaster) {
  struct Case {
    std::optional<std::string> blaster;
    std::int16_t port;
    std::int16_t dmaChannel;
  };
  const Case cases[] = {
      {std::nullopt, 0, 0},
      {"", 0, 0},
      {"A220 I5 D1 T4", 0x220, 1},
      {"a220 d1", 0x220, 1},
      {"A240D3", 0x240, 3},
      {"A22", 0x22, 0},             // no D: the whole value, a letter first, reads as 0
      {"A2G0 D1", 0x2, 1},          // hex digits up to the first other character
      {"ACB5 D1", 0xCB5, 1},
      {"D1 I5", 0xD1, 1},           // no A: the port from the first three characters
      {"A 220 D3", 0, 0},           // no hex digit after A: 0, and D is not read
      {"ACB D3", -1, 0},            // CB: no port, and D is not read
      {"A220 D9", -2, 9},
      {"A220 D-1", -2, -1},
      {"A220 D 3", 0x220, 3},       // blanks before the number
      {"A220 D1.6", 0x220, 2},      // the nearest whole number
      {"A220 D2.5", 0x220, 2},
      {"A220 D1E1", -2, 10},
      {"A220 D99999999", -2, 32767},
  };
  for (const Case& c : cases) {
    TickingDos dos;
    if (c.blaster) dos.environment["BLASTER"] = *c.blaster;
    SoundCard card(screen.console, dos, ports);  // reads BLASTER itself
    EXPECT_EQ(card.soundBase(), c.port) << c.blaster.value_or("(unset)");
    EXPECT_EQ(card.dmaChannel(), c.dmaChannel) << c.blaster.value_or("(unset)");
    EXPECT_EQ(card.GetBlasterPort(), c.port) << c.blaster.value_or("(unset)");
  }
}

TEST_F(SoundFixture, ResetDspAnswered) {
  EXPECT_TRUE(card.ResetDsp());
  EXPECT_EQ(ports.trace, (Trace{"out 226 01", "out 226 00", "in 22E", "in 22A"}));
}

TEST_F(SoundFixture, ResetDspWithAnotherAnswerFailsAtOnce) {
  ports.answers[0x22A] = [] { return std::uint8_t{0x55}; };
  EXPECT_FALSE(card.ResetDsp());
  EXPECT_EQ(ports.trace, (Trace{"out 226 01", "out 226 00", "in 22E", "in 22A"}));
}

TEST_F(SoundFixture, ResetDspTimesOutAfterASecondAlsoAcrossMidnight) {
  for (double start : {1000.0, 86399.9}) {
    RecordingPorts quiet;
    quiet.answers[0x22E] = [] { return std::uint8_t{0x00}; };
    TickingDos clock;
    clock.time = start;
    SoundCard silent(screen.console, clock, quiet);
    silent.SetSoundBase(0x220);
    EXPECT_FALSE(silent.ResetDsp()) << start;
    // Readings 0.055 s apart: the pass after 1.0 s still reads the status, then stops.
    EXPECT_EQ(quiet.reads, 19) << start;
    EXPECT_EQ(std::count(quiet.trace.begin(), quiet.trace.end(), "in 22A"), 0);
  }
}

TEST_F(SoundFixture, ResetDspThatTimesOutInThePassTheAnswerComesFails) {
  dos.tick = 2.0;
  EXPECT_FALSE(card.ResetDsp());
  EXPECT_EQ(ports.trace, (Trace{"out 226 01", "out 226 00", "in 22E"}));
}

TEST_F(SoundFixture, WriteDspWaitsForTheBusyBitAndWritesTheLowByte) {
  int busy = 2;
  ports.answers[0x22C] = [&] { return std::uint8_t(busy-- > 0 ? 0xFF : 0x7F); };
  card.WriteDsp(0x1D1);
  EXPECT_EQ(ports.trace, (Trace{"in 22C", "in 22C", "in 22C", "out 22C D1"}));
}

TEST_F(SoundFixture, WriteDspToACardThatStaysBusyGivesUp) {
  ports.answers[0x22C] = [] { return std::uint8_t{0xFF}; };
  EXPECT_THROW(card.WriteDsp(0xD1), CardNotAnswering);
  EXPECT_EQ(ports.reads, SoundCard::kPollLimit + 1);
  EXPECT_EQ(ports.trace.back(), "in 22C");
}

}  // namespace
}  // namespace votri::testing
