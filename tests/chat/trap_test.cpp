// Errors inside the reply rules go to the error trap, rule by rule.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "chat/chat_fixture.h"

namespace votri::testing {
namespace {

using ChatTrap = ChatTest;

TEST_F(ChatTrap, FileErrorInOneReplyGoesOnWithTheNextRule) {
  trap.Arm();
  speaker.failOn = "BECAUSE ITS MY DUTY";
  speaker.failWith = 53;
  const std::string text = TurnWith({"WHY"}, "x");
  EXPECT_EQ(speaker.phrases, (Lines{"FILE ERROR", "I DONT KNOW"}));
  EXPECT_NE(text.find("ErrorHandler Says....\n"), std::string::npos);
  EXPECT_TRUE(f.keys.empty());
}

TEST_F(ChatTrap, OtherErrorAbandonsTheRestOfTheRules) {
  trap.Arm();
  speaker.failOn = "BECAUSE ITS MY DUTY";
  speaker.failWith = 62;
  f.keys.TypeLine("WHY");
  f.keys.Type("x");
  EXPECT_THROW(chat.Turn(), AbandonToChat);
  EXPECT_EQ(speaker.phrases, (Lines{"THERE WAS AN ERROR", "GOOD BYE"}));
}

TEST_F(ChatTrap, ErrorWhileNotArmedStopsNamingTheRule) {
  speaker.failOn = "BECAUSE ITS MY DUTY";
  speaker.failWith = 53;
  f.keys.TypeLine("WHY");
  f.keys.Type("x");
  EXPECT_EQ(TurnEndingProgram(), kExitFatal);
  EXPECT_THAT(f.LinesSinceClear(), ::testing::Contains("File not found in ChatLoop, reply rule 27"));
  EXPECT_TRUE(speaker.phrases.empty());
}

}  // namespace
}  // namespace votri::testing
