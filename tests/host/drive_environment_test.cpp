/*
 * Checks the variables and the time of day a Drive gives, using a lookup or a clock of the test's
 * own passed in through DriveSeams. Without a clock of its own a Drive reads the Linux one, so
 * there only the range and the whole ticks can be tested.
 */
#include <gtest/gtest.h>
#include <sys/time.h>

#include <chrono>
#include <ctime>
#include <thread>

#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "host/dos/dos_clock.h"
#include "host/dos/drive.h"
#include "support/temp_drive.h"

namespace votri {
namespace {

// The lambda keeps its own copy of the map, so the lookup stays valid after this call returns. A
// name not in the map gives nullopt, while one set to "" gives an empty string; the BLASTER test
// rests on that difference.
DriveSeams WithVariables(std::map<std::string, std::string> variables) {
  return {.environment = [variables](const std::string& name) -> std::optional<std::string> {
    auto found = variables.find(name);
    if (found == variables.end()) return std::nullopt;
    return found->second;
  }};
}

TEST(DriveEnvironmentTest, BlasterIsTheCardsOwnSettingOnlyWhenLinuxHasNone) {
  testing::TempDrive temp;
  EXPECT_EQ(Drive(temp.root(), WithVariables({})).Environment("BLASTER"), "A220 I5 D1 T4");
  EXPECT_EQ(Drive(temp.root(), WithVariables({{"BLASTER", ""}})).Environment("BLASTER"), "");
  EXPECT_EQ(Drive(temp.root(), WithVariables({{"BLASTER", "a240 d3"}})).Environment("BLASTER"),
            "a240 d3");
  EXPECT_EQ(Drive(temp.root(), WithVariables({})).Environment("PATH"), "");
}

TEST(DriveClockTest, TimeOfDayMovesInWholeClockTicks) {
  testing::TempDrive temp;
  const double tick = 65536.0 / 1193182.0;
  double now = 0;
  Drive drive(temp.root(), {.clock = [&] { return now; }});
  // About 18.2065 ticks pass in a second, and the part of a tick is dropped: 1.0 s is 18.2 ticks
  // and reads as 18, 3600 s is 65543.4 and reads as 65543.
  const std::pair<double, double> readings[] = {
      {0.0, 0.0},          {tick * 0.999, 0.0},        {tick, tick},
      {1.0, 18 * tick},    {3600.0, 65543 * tick},     {86399.99, 1573042 * tick},
  };
  for (auto [seconds, expected] : readings) {
    SCOPED_TRACE(seconds);
    now = seconds;
    EXPECT_NEAR(drive.TimeOfDay(), expected, 1e-9);
  }
}

TEST(DriveClockTest, TheLinuxClockGivesSecondsSinceMidnight) {
  testing::TempDrive temp;
  double seconds = Drive(temp.root()).TimeOfDay();
  EXPECT_GE(seconds, 0.0);
  EXPECT_LT(seconds, 86401.0);
  double ticks = seconds / (65536.0 / 1193182.0);
  EXPECT_NEAR(ticks, std::round(ticks), 1e-6);
}

// The clock keeps the local time of a second for the readings within it, and takes the
// next second's when it comes: each reading is the wall clock's at that moment.
TEST(DriveClockTest, TheLocalClockFollowsTheWallClockAcrossSeconds) {
  auto wallClock = [] {
    timeval now{};
    gettimeofday(&now, nullptr);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_usec / 1e6;
  };
  LocalMidnightClock clock;
  const auto started = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  bool secondPassed = false;
  for (int reading = 0; reading < 300 && !secondPassed; ++reading) {
    // Taken before the reading, so the loop's last round reads the clock after the new second has
    // begun. With 7 ms between rounds, 300 rounds span over two seconds.
    secondPassed =
        std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) > started;
    const double before = wallClock();
    const double read = clock();
    const double after = wallClock();
    if (after < before) continue;  // midnight came between them
    EXPECT_GE(read, before) << reading;
    EXPECT_LE(read, after) << reading;
    std::this_thread::sleep_for(std::chrono::milliseconds(7));
  }
}

}  // namespace
}  // namespace votri
