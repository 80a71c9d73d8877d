// The first half of a chat turn: prompt, echo in three forms, refusals and counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/chat_fixture.h"
#include "chat/statement_intake.h"

namespace votri::testing {
namespace {

// The echo screen for the line as first typed and the words it shows.
Lines EchoScreen(const std::string& source, const Lines& words) {
  // The words A and B give a line each, then "AB", and last "A B " with a blank after the final
  // word too. A single empty word gives an empty line, an empty joined line and a lone blank.
  Lines lines = {source, "", "becomes :-", ""};
  std::string joined;
  std::string spaced;
  for (const std::string& word : words) {
    lines.push_back(word);
    joined += word;
    spaced += word + " ";
  }
  for (const char* line :
       {"", "As the spaces were stripped out when the text was put into the array",
        "putting it back together again results in :-", ""})
    lines.push_back(line);
  lines.push_back(joined);
  for (const char* line : {"", "So the spaces have to be added :-", ""}) lines.push_back(line);
  lines.push_back(spaced);
  return lines;
}

// The word count is the number of blanks plus one, not a count of real words: "ONE  TWO" has 2
// blanks and is reported as 3 words, and an empty line as 1.
Lines CountLines(int blanks) {
  return {"Their were " + std::to_string(blanks) + " spaces",
          "and " + std::to_string(blanks + 1) + " words in the sentance"};
}

using ChatIntake = ChatTest;

TEST_F(ChatIntake, WorkedExampleOfTwoWords) {
  const std::string text = TurnWith({"first second"});
  EXPECT_EQ(text,
            "your statement ? first second\n"
            "\f\n"  // the graphics screen
            "\f\n"  // cleared before the echo
            "first second\n"
            "\n"
            "becomes :-\n"
            "\n"
            "first\n"
            "second\n"
            "\n"
            "As the spaces were stripped out when the text was put into the array\n"
            "putting it back together again results in :-\n"
            "\n"
            "firstsecond\n"
            "\n"
            "So the spaces have to be added :-\n"
            "\n"
            "first second \n"
            "\f\n"  // after the echo
            "\f\n"  // after the refusal scan
            "Their were 1 spaces\n"
            "and 2 words in the sentance\n");
  EXPECT_TRUE(speaker.phrases.empty());
}

// One statement with the echo and blank count expected of it. The two are held apart because the
// echo can stop early while the count covers the whole line.
struct IntakeCase {
  const char* name;
  std::string typed;
  std::string source;  // the line as the prompt returns it
  Lines echoed;
  int blanks;
};

class IntakeCases : public ChatTest, public ::testing::WithParamInterface<IntakeCase> {};

TEST_P(IntakeCases, EchoesTheWordsAndCountsTheLine) {
  const IntakeCase& c = GetParam();
  const std::vector<Lines> screens = ScreensOf(TurnWith({c.typed}));
  // Four clears cut a turn without refusals into five parts: the prompt, the empty graphics
  // screen, the echo, an empty part after the refusal scan, and the counts. Each refusal changes
  // this number, so these cases hold no refused marks.
  ASSERT_EQ(screens.size(), 5u);
  EXPECT_EQ(screens[2], EchoScreen(c.source, c.echoed));
  EXPECT_EQ(screens[4], CountLines(c.blanks));
}

// The first word is shown even when it is empty, and from the second word on an empty one ends the
// echo. So " HI THERE" shows "", HI and THERE, while three blanks show a single "". Ten words is
// the most shown, yet the counts still use the full line: twelve words give 11 blanks.
INSTANTIATE_TEST_SUITE_P(
    Statements, IntakeCases,
    ::testing::Values(
        IntakeCase{"EmptyLine", "", "", {""}, 0},
        IntakeCase{"BlanksInQuotes", "\"   \"", "   ", {""}, 3},
        IntakeCase{"TwoBlanksInARowEndTheEcho", "ONE  TWO", "ONE  TWO", {"ONE"}, 2},
        IntakeCase{"QuotedLeadingBlank", "\" HI THERE\"", " HI THERE", {"", "HI", "THERE"}, 2},
        IntakeCase{"ExactlyTenWords", "a b c d e f g h i j", "a b c d e f g h i j",
                   {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}, 9},
        IntakeCase{"MoreThanTenWordsEchoTheFirstTen", "a b c d e f g h i j k l",
                   "a b c d e f g h i j k l",
                   {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}, 11},
        IntakeCase{"LowerCaseAndHighBytesAsTyped", "caf\xe9 \x81\xff ok",
                   "caf\xe9 \x81\xff ok", {"caf\xe9", "\x81\xff", "ok"}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChatIntake, ShorterStatementShowsNoWordOfTheTurnBefore) {
  TurnWith({"one two three four"});
  const std::vector<Lines> screens = ScreensOf(TurnWith({"five"}));
  ASSERT_EQ(screens.size(), 5u);
  // Words left over from the first turn would show up after "five", because the echo runs on until
  // it meets an empty word.
  EXPECT_EQ(screens[2], EchoScreen("five", {"five"}));
}

TEST_F(ChatIntake, FullLengthLineOfManyWords) {
  std::string line;  // 128 one-letter words: 255 characters
  // 128 letters and the 127 blanks between them make 255 characters; i % 26 starts the alphabet
  // again after Z.
  for (int i = 0; i < 128; ++i) line += std::string(i ? " " : "") + char('A' + i % 26);
  ASSERT_EQ(line.size(), 255u);
  const std::vector<Lines> screens = ScreensOf(TurnWith({line}));
  ASSERT_EQ(screens.size(), 5u);
  EXPECT_EQ(screens[2].back(), "A B C D E F G H I J ");
  EXPECT_EQ(screens[4], CountLines(127));
  EXPECT_TRUE(speaker.phrases.empty());
}

// A refusal case: the lines typed in turn, and what the screen shows after the echo.
struct RefusalCase {
  const char* name;
  // The statement comes first, followed by one answer for each refusal expected.
  Lines typed;
  std::string afterEcho;
};

class RefusalCases : public ChatTest, public ::testing::WithParamInterface<RefusalCase> {};

// The scan moves along the positions of the first line and runs its mark tests in a fixed order at
// each. After a refusal the new line takes over at the same position with the next test, so
// neither the position nor the finished tests start again.
TEST_P(RefusalCases, AsksAgainOnlyWhereTheScanLooks) {
  const RefusalCase& c = GetParam();
  const std::string text = TurnWith(c.typed);
  const std::string echoEnd = "So the spaces have to be added :-\n";
  const std::size_t echo = text.find(echoEnd);
  ASSERT_NE(echo, std::string::npos);
  // The first clear after the echo's last heading ends the echo screen; adding 2 skips the form
  // feed and its newline.
  const std::size_t clear = text.find("\f\n", echo);
  ASSERT_NE(clear, std::string::npos);
  EXPECT_EQ(text.substr(clear + 2), c.afterEcho);
  // An empty keyboard shows that each answer was asked for and none was left over.
  EXPECT_TRUE(f.keys.empty());
}

// Question marks, periods and commas clear the screen after the new line is typed, but an
// exclamation mark does not, so its case has one clear fewer. For "A?CD" the refusal at position 2
// brings in "AB.D", whose period is met at position 3. For "ABC?" the empty answer has no position
// 4 left to test.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusalCases,
    ::testing::Values(
        // The counts describe the new line; the echo showed the first.
        RefusalCase{"LastCharQuestionMarkAnsweredSameLength",
                    {"A B?", "A BC"},
                    "try agian no question marks this time? A BC\n\f\n"
                    "\f\n"
                    "Their were 1 spaces\nand 2 words in the sentance\n"},
        RefusalCase{"SameMarkAtSamePositionNotRefusedAgain",
                    {"A.B", "C.D"},
                    "try agian no periods this time? C.D\n\f\n"
                    "\f\n"
                    "Their were 0 spaces\nand 1 words in the sentance\n"},
        RefusalCase{"QuotedComma",
                    {"\"A,B\"", "AB"},
                    "try agian no commas this time? AB\n\f\n"
                    "\f\n"
                    "Their were 0 spaces\nand 1 words in the sentance\n"},
        RefusalCase{"NoClearAfterExclamationMark",
                    {"A!", "AB"},
                    "try agian no exclamation marks this time? AB\n"
                    "\f\n"
                    "Their were 0 spaces\nand 1 words in the sentance\n"},
        // The new line is tested at the same position with the tests still to come.
        RefusalCase{"LaterTestsAtTheSamePositionSeeTheNewLine",
                    {"?", "\",X\"", "X"},
                    "try agian no question marks this time? \",X\"\n\f\n"
                    "try agian no commas this time? X\n\f\n"
                    "\f\n"
                    "Their were 0 spaces\nand 1 words in the sentance\n"},
        // Positions before the current one are never looked at again.
        RefusalCase{"EarlierPositionsOfTheNewLineNotExamined",
                    {"AB?", "?.X"},
                    "try agian no question marks this time? ?.X\n\f\n"
                    "\f\n"
                    "Their were 0 spaces\nand 1 words in the sentance\n"},
        RefusalCase{"LaterPositionsUpToTheFirstLengthAreExamined",
                    {"A?CD", "AB.D", "ABCD"},
                    "try agian no question marks this time? AB.D\n\f\n"
                    "try agian no periods this time? ABCD\n\f\n"
                    "\f\n"
                    "Their were 0 spaces\nand 1 words in the sentance\n"},
        RefusalCase{"ShorterNewLineEndsTheTests",
                    {"ABC?", ""},
                    "try agian no question marks this time? \n\f\n"
                    "\f\n"
                    "Their were 0 spaces\nand 1 words in the sentance\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChatIntake, QuestionMarkBeyondTheFirstLengthSurvivesAndMatchesItsRule) {
  // "A?" limits the scan to 2 positions. The new line has its question mark at position 24, so it
  // is not refused and can match the rule whose statement includes that mark.
  TurnWith({"A?", "DO YOU LIKE THE WEATHER?"});
  EXPECT_EQ(speaker.phrases, Lines{"NO IT IS TOO UNPREDICTABLE"});
  EXPECT_EQ(f.LinesSinceClear(), CountLines(4));
}

TEST(SplitStatement, KeepsEmptyWordsAndStopsAtTheTenthSlot) {
  // The split keeps each empty word, even between two blanks; stopping at an empty one belongs to
  // the echo.
  EXPECT_EQ(SplitStatement(" A  B "), (StatementWords{"", "A", "", "B", ""}));
  // The eleventh word is dropped, not joined to the tenth.
  EXPECT_EQ(SplitStatement("1 2 3 4 5 6 7 8 9 10 11"),
            (StatementWords{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
  EXPECT_EQ(SplitStatement(""), StatementWords{});
}

}  // namespace
}  // namespace votri::testing
