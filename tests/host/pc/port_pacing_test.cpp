#include "host/pc/port_pacing.h"

#include <gtest/gtest.h>

#include <vector>

namespace votri {
namespace {

struct PacingTest : ::testing::Test {
  std::vector<std::chrono::microseconds> sleeps;
  PortPacing pacing{[this](std::chrono::microseconds d) { sleeps.push_back(d); }};

  void Read(int times, std::uint16_t port, std::uint8_t value) {
    for (int i = 0; i < times; ++i) pacing.OnRead(port, value);
  }
};

// A second of polling a status that never changes sleeps through about that second, a
// millisecond at a time.
TEST_F(PacingTest, AStatusPolledWithoutChangeSleepsAsTheBusWould) {
  Read(1'000'000, 0x22E, 0x00);
  ASSERT_EQ(sleeps.size(), 1000u);
  for (auto d : sleeps) EXPECT_EQ(d, PortPacing::kPause);
}

// A change of value or port, or a write, ends the wait: reads that alternate, or that
// answer something new, never sleep.
TEST_F(PacingTest, ReadsThatChangeOrFollowAWriteDoNotSleep) {
  for (int i = 0; i < 100'000; ++i) pacing.OnRead(i % 2 ? 0x22E : 0x22A, 0xFF);
  for (int i = 0; i < 100'000; ++i) pacing.OnRead(0x22C, static_cast<std::uint8_t>(i));
  for (int i = 0; i < 100'000; ++i) {
    Read(PortPacing::kReadsPerPause - 1, 0x08, 0x00);
    pacing.OnWrite();
  }
  EXPECT_TRUE(sleeps.empty());
}

}  // namespace
}  // namespace votri
