// The real program in its stream console: the chat after STOP, its endings and help.
#include <gtest/gtest.h>

#include <string>

#include "support/help_pages.h"
#include "support/run_program.h"
#include "support/temp_drive.h"
#include "support/words_file.h"

namespace votri {
namespace {

using testing::PrepareDrive;
using testing::RunProgram;
using testing::SilentWords;
using testing::TempDrive;

constexpr const char* kCountsOfOneWord = "Their were 0 spaces\nand 1 words in the sentance\n";

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The help pages as the stream shows them, each closed by its pause and a clear.
std::string HelpInStream() {
  std::string text = "\f\n";
  for (const auto* page : {&testing::HelpPageOne(), &testing::HelpPageTwo()}) {
    for (const std::string& row : *page) text += row + "\n";
    text += std::string(testing::kPausePrompt) + "\n\f\n";
  }
  return text;
}

class ChatProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    PrepareDrive(drive.root(),
                 SilentWords({testing::kHelpSentence, "I AM SORRY I CANNOT HELP YOU FURTHER",
                              "I AM INTERACTIVE CONVERSATION", "I AM AN COMPUTER SIMULATION",
                              "I ONLY LEARN WHAT YOU TEACH ME", "NO IT IS TOO UNPREDICTABLE"}));
  }
  testing::RunResult Run(const std::string& input) {
    return RunProgram(
        {"--drive-c", drive.root().string(), "--console", "stream", "--audio", "none"}, input);
  }
  TempDrive drive;
};

TEST_F(ChatProgram, TurnsFollowOneAnotherWithoutTheMenuUntilExit) {
  const auto r = Run("stop\nwhat are you\nA?\nDO YOU LIKE THE WEATHER?\nexit\nhi\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Occurrences(r.out, "Name/Help/Dump/Sort/Load/Save/Analyse/Stop? "), 1u);
  EXPECT_NE(r.out.find("Stop? stop\nyour statement ? what are you\n\f\n\f\nwhat are you\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("A? \n\f\ntry agian no question marks this time? "
                       "DO YOU LIKE THE WEATHER?\n\f\n\f\n"
                       "Their were 4 spaces\nand 5 words in the sentance\nyour statement ? "),
            std::string::npos);
  // EXIT: no message, no key; the line after it is never read.
  EXPECT_TRUE(EndsWith(r.out, std::string("exit \n\f\n\f\n") + kCountsOfOneWord)) << r.out;
  EXPECT_EQ(r.err, "");
}

TEST_F(ChatProgram, OffHaltsWithTheStopReportAndExitStatusZero) {
  const auto r = Run("stop\noff\nx");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(EndsWith(r.out, std::string(kCountsOfOneWord) +
                                  "STOP in ChatLoop, reply rule 42\n\n"
                                  "Hit any key to return to system\n"))
      << r.out;
}

TEST_F(ChatProgram, HelpFromTheMenuAndFromTheChatShowsTheSamePages) {
  const auto r = Run("help\nxystop\nhelp\nxyexit\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Stop? help\n" + HelpInStream() + "\nName/Help/Dump/Sort/Load/Save/"
                                                         "Analyse/Stop? stop\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(kCountsOfOneWord + HelpInStream() + "your statement ? exit\n"),
            std::string::npos)
      << r.out;
}

// The input ends with the key of the help's last pause: that key is all there is, so no
// empty statement is answered after it.
TEST_F(ChatProgram, TheLastKeyOfAPauseIsFollowedByNothing) {
  const auto r = Run("stop\nhelp\nkk");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(EndsWith(r.out, HelpInStream() + "your statement ? ")) << r.out;
}

TEST_F(ChatProgram, ManyTurnsAndTheEndOfInput) {
  std::string input = "stop\n";
  for (int i = 0; i < 1000; ++i) input += "\n";
  const auto r = Run(input);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Occurrences(r.out, "your statement ? \n"), 1000u);
  EXPECT_TRUE(EndsWith(r.out, std::string(kCountsOfOneWord) + "your statement ? ")) << r.out;
}

}  // namespace
}  // namespace votri
