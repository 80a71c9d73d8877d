#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "host/dos/drive.h"
#include "support/temp_drive.h"

namespace votri {
namespace {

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

}  // namespace
}  // namespace votri
