// The second half of a chat turn: every reply rule tried in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "chat/chat_fixture.h"
#include "chat/reply_rules.h"
#include "support/help_pages.h"

namespace votri::testing {
namespace {

// Three separate rules give this same reply, so the text is shared by the expectations.
const std::string kFootball =
    "I LIKE COMPUTER FOOTBALL REAL FOOTBALL IS BORING BECAUSE YOU CANT CHEAT";

struct FiringCase {
  const char* name;
  std::string typed;
  Lines spoken;
};

class Firings : public ChatTest, public ::testing::WithParamInterface<FiringCase> {};

// A match does not end the search: the remaining rows are still tried, so one statement can be
// answered several times. The order of the spoken phrases is therefore the order of the rows.
TEST_P(Firings, SpeaksEveryMatchingRowInTableOrder) {
  TurnWith({GetParam().typed});
  EXPECT_EQ(speaker.phrases, GetParam().spoken);
}

// Letter case is ignored, but otherwise the whole statement has to match, blanks included.
// Unquoted blanks at the ends are gone before the comparison, so "   hi   " matches, while quotes
// keep them: " HI" matches no row, and "do you " needs the row whose statement ends in a blank.
INSTANTIATE_TEST_SUITE_P(
    Statements, Firings,
    ::testing::Values(
        FiringCase{"WhatAreYou", "WHAT ARE YOU",
                   {"I AM INTERACTIVE CONVERSATION", "I AM AN COMPUTER SIMULATION"}},
        FiringCase{"Why", "WHY", {"BECAUSE ITS MY DUTY", "I DONT KNOW"}},
        FiringCase{"Votri", "VOTRI", {"YES", "YES"}},
        FiringCase{"FootballThreeTimes", "DO YOU LIKE FOOTBALL",
                   {kFootball, kFootball, kFootball}},
        // The reply GOOD is not taken as a statement.
        FiringCase{"YesOnlyGood", "YES", {"GOOD"}},
        FiringCase{"EmptyLine", "", {"I ONLY LEARN WHAT YOU TEACH ME"}},
        FiringCase{"LowerCaseMatches", "what are you",
                   {"I AM INTERACTIVE CONVERSATION", "I AM AN COMPUTER SIMULATION"}},
        FiringCase{"BlanksAroundUnquotedLineDropped", "   hi   ", {"HI "}},
        FiringCase{"QuotedLeadingBlankMatchesNothing", "\" HI\"", {}},
        FiringCase{"TrailingWordMatchesNothing", "HI THERE", {}},
        FiringCase{"QuotedTrailingBlankFiresItsRow", "\"do you \"",
                   {"I DO NOT NOT KNOW WHAT IT IS I DO NOT WANT TO KNOW"}},
        FiringCase{"HighByteIsNotALetter", "H\xc9", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChatTest, SpeaksACopySoTheTableKeepsItsCase) {
  TurnWith({"I LIKE VOTRI"});
  EXPECT_EQ(speaker.phrases, Lines{"I LIKE YOU TO"});
  // Index 34 is row 35 counted from 1. The spoken phrase is in upper case while the row still
  // starts with a small i, so the conversion must not write to the shared table.
  EXPECT_EQ(ReplyRules[34].reply, "i LIKE YOU TO");
}

TEST_F(ChatTest, TurnRunsOneTurnAndLeavesTheNextLineUnread) {
  f.keys.TypeLine("HI");
  f.keys.TypeLine("YES");
  chat.Turn();
  EXPECT_EQ(speaker.phrases, Lines{"HI "});
  // The second line has to wait for the next call, since one call to Turn() takes a single
  // statement here.
  EXPECT_FALSE(f.keys.empty());
  chat.Turn();
  EXPECT_EQ(speaker.phrases, (Lines{"HI ", "GOOD"}));
}

TEST_F(ChatTest, UnmatchedStatementIsFollowedByTheNextPromptBelowTheCounts) {
  TurnWith({"NOTHING"});
  TurnWith({"YES"});
  // The next turn's graphics screen, echo and counts come after the prompt's screen.
  const std::vector<Lines> screens = ScreensOf(f.recorder.text);
  ASSERT_GE(screens.size(), 5u);
  // Two turns with four clears each make nine screens, so this is screen 4 counted from 0. No
  // clear comes between the counts of one turn and the prompt of the next, which is why they share
  // it.
  EXPECT_EQ(screens[screens.size() - 5],
            (Lines{"Their were 0 spaces", "and 1 words in the sentance", "your statement ? YES"}));
  EXPECT_EQ(speaker.phrases, Lines{"GOOD"});
}

TEST_F(ChatTest, HelpShowsTheHelpScreenThenRowFortyOneSpeaks) {
  // The two keys are for the pauses at the end of the two help pages.
  const std::string text = TurnWith({"help"}, "xy");
  // The rows after the help row are still tried once the help screen returns, which is how the
  // second phrase comes to be spoken.
  EXPECT_EQ(speaker.phrases, (Lines{kHelpSentence, "I AM SORRY I CANNOT HELP YOU FURTHER"}));
  const std::vector<Lines> screens = ScreensOf(text);
  ASSERT_GE(screens.size(), 3u);
  Lines pageOne = HelpPageOne();
  pageOne.push_back(kPausePrompt);
  Lines pageTwo = HelpPageTwo();
  pageTwo.push_back(kPausePrompt);
  EXPECT_EQ(screens[screens.size() - 3], pageOne);
  EXPECT_EQ(screens[screens.size() - 2], pageTwo);
  // The clear after page two leaves an empty last part, so each page is found by counting back
  // from the end.
  EXPECT_TRUE(screens.back().empty());
  EXPECT_TRUE(f.keys.empty());
}

TEST_F(ChatTest, OffHaltsWithTheStopReportAfterOneKey) {
  f.keys.TypeLine("off");
  f.keys.Type("x");
  // The turn ends in ProgramExit, so TurnWith() would not get as far as returning its text. The
  // status is the normal one despite the STOP report.
  EXPECT_EQ(TurnEndingProgram(), kExitNormal);
  EXPECT_TRUE(speaker.phrases.empty());
  // The halt waits for a key after its report, and x is that key.
  EXPECT_TRUE(f.keys.empty());
  EXPECT_EQ(f.LinesSinceClear(),
            (Lines{"Their were 0 spaces", "and 1 words in the sentance",
                   "STOP in ChatLoop, reply rule 42", "", "Hit any key to return to system"}));
}

TEST_F(ChatTest, ExitClosesTheFilesAndEndsAtOnceWithNoMessageAndNoKey) {
  dos.SetFile("c:\\compiler\\open.dat", "A,B\r\n");
  // A channel left open on purpose, to show that ending the program closes it.
  dos.Open(1, "c:\\compiler\\open.dat", FileMode::kInput);
  f.keys.TypeLine("exit");
  f.keys.Type("x");
  EXPECT_EQ(TurnEndingProgram(), kExitNormal);
  EXPECT_FALSE(dos.IsOpen(1));
  EXPECT_TRUE(speaker.phrases.empty());
  // Unlike OFF, EXIT waits for no key, so the x is still in the keyboard.
  EXPECT_FALSE(f.keys.empty());
  EXPECT_EQ(f.LinesSinceClear(), (Lines{"Their were 0 spaces", "and 1 words in the sentance"}));
}

TEST(ReplyRulesTable, HasItsRowsAndOddTextsExactly) {
  std::map<RuleAction, int> perAction;
  for (const ReplyRule& rule : ReplyRules) {
    ++perAction[rule.action];
    // A row has a reply exactly when its action is to speak; the help, halt and end rows carry
    // none.
    EXPECT_EQ(rule.reply.empty(), rule.action != RuleAction::kSpeak) << rule.statement;
    // Statements must hold no small letters, since typed lines are matched as upper case and such
    // a row could not fire.
    EXPECT_TRUE(std::none_of(rule.statement.begin(), rule.statement.end(),
                             [](char c) { return c >= 'a' && c <= 'z'; }))
        << rule.statement;
  }
  // With the three single rows below this makes 83 rows, so EXIT in row 83 is the last one tried.
  EXPECT_EQ(perAction[RuleAction::kSpeak], 80);
  EXPECT_EQ(perAction[RuleAction::kHelp], 1);
  EXPECT_EQ(perAction[RuleAction::kHalt], 1);
  EXPECT_EQ(perAction[RuleAction::kEnd], 1);

  // Rows are numbered from 1 here, so row(1) reads index 0; at() throws on a number outside the
  // table.
  auto row = [](int number) { return ReplyRules.at(number - 1); };
  EXPECT_EQ(row(19).statement, "HELP");
  EXPECT_EQ(row(19).action, RuleAction::kHelp);
  EXPECT_EQ(row(42).statement, "OFF");
  EXPECT_EQ(row(42).action, RuleAction::kHalt);
  EXPECT_EQ(row(83).statement, "EXIT");
  EXPECT_EQ(row(83).action, RuleAction::kEnd);
  EXPECT_EQ(row(1).reply, "HI ");
  // The empty statement is what an empty line matches.
  EXPECT_EQ(row(2).statement, "");
  EXPECT_EQ(row(29).reply, "BECAUSE ITS FAST ");
  EXPECT_EQ(row(35).reply, "i LIKE YOU TO");
  EXPECT_EQ(row(39).statement, "DO YOU ");
  // Double blanks, trailing blanks, small letters and odd spellings are part of the expected
  // texts, so tidying the table would fail these checks. In a statement it would also change which
  // typed line matches.
  EXPECT_EQ(row(45).reply, "YOUR FAVOURITE FOOD  DONT ASK ME IM NOT A CHEF");
  EXPECT_EQ(row(50).reply, "NO IT SLOWS DOWN THE PROCESSING SPEED OF THE WHOLE QuarN");
  EXPECT_EQ(row(51).reply, "NO  IT MESSES UP MY CIRCUIT BOARDS GUEST");
  EXPECT_EQ(row(54).reply,
            "THE COLDER THE BETTER IT ACCELERATES MY PROCESSING SPEED AND MAKES QuarN LIVELY");
  EXPECT_EQ(row(60).statement, "DO YOU LIKE THE WEATHER?");
  EXPECT_EQ(row(81).reply, "THEY RUN AN AWFUL LOT FASTER.");
  EXPECT_EQ(row(16).statement, "WHAT DOSE VOTRI MEAN");
  EXPECT_EQ(row(4).reply, "I APPOLOJIZE FOR BEING WRONG");
}

}  // namespace
}  // namespace votri::testing
