/*
 * Runs the text console through scripted keys and checks three results: the text grid with its
 * cursor, the pixels, and a recorder that collects the text sent out and counts beeps. Each test
 * builds its own ConsoleFixture, so no cursor, key or recorded text carries over. Keys must be
 * queued before the call that reads them, because a read that finds none left ends with
 * InputEnded. Calls that end the program throw ProgramExit, and the tests catch it to read its
 * status.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "runtime/console.h"
#include "runtime/program_exit.h"
#include "runtime/text_case.h"
#include "support/console_fixture.h"

namespace votri {
namespace {

using testing::ConsoleFixture;

// A number prints with a blank in front, in the place of a sign, and one behind. That gives two
// blanks before the 3, the first from the text itself. The float 7/3 shows seven significant
// digits.
TEST(Console, PrintEndingsAndNumberItems) {
  ConsoleFixture f;
  f.console.PrintText("It took ");
  f.console.PrintNumber(3);
  f.console.PrintLine("thought cycles to determine that");
  f.console.PrintLine("");
  f.console.PrintNumberLine(7.0f / 3.0f);
  EXPECT_EQ(f.recorder.text, "It took  3 thought cycles to determine that\n\n 2.333333 \n");
}

// The cursor may rest at column 80, past the last cell, without moving down: 6 + 74 fills row 1
// and the row stays 1. Only the next output or line end leaves that row.
TEST(Console, ItemThatDoesNotFitStartsOnANewLine) {
  ConsoleFixture f;
  f.console.PrintText(std::string(75, 'a'));
  f.console.PrintText("123456");  // 6 > 80 - 75
  EXPECT_EQ(f.screen.RowText(1), "123456");
  f.console.PrintText(std::string(74, 'b'));  // exactly fits the rest of row 1
  EXPECT_EQ(f.screen.row(), 1);
  EXPECT_EQ(f.screen.column(), 80);
  f.console.PrintLine("");
  f.console.PrintLine(std::string(100, 'c'));  // longer than a line: wraps from column 0
  EXPECT_EQ(f.screen.RowText(2), std::string(80, 'c'));
  EXPECT_EQ(f.screen.RowText(3), std::string(20, 'c'));
  EXPECT_EQ(f.screen.row(), 4);
}

// The 80th character must not wrap at once. If it did, the line end would move down a second time
// and "next" would land on row 2.
TEST(Console, EightyCharacterLineLeavesNoEmptyRow) {
  ConsoleFixture f;
  f.console.PrintLine(std::string(80, 'x'));
  f.console.PrintLine("next");
  EXPECT_EQ(f.screen.RowText(1), "next");
  EXPECT_EQ(f.recorder.text, std::string(80, 'x') + "\nnext\n");
}

// Zones are 14 columns wide. An item that exactly fills its zone is followed by a whole blank
// zone, so 14 characters lead to column 28, not 14. A zone starting at 70 would need columns up to
// 83, so the advance goes to a new line instead.
TEST(Console, ZoneAdvance) {
  ConsoleFixture f;
  f.console.PrintZoned(std::string(14, 'a'));
  EXPECT_EQ(f.screen.column(), 28);
  f.console.PrintZoned("b");
  EXPECT_EQ(f.screen.column(), 42);
  f.console.PrintZoned("c");
  EXPECT_EQ(f.screen.column(), 56);
  f.console.PrintZoned("abc");  // from column 56 the next zone would be 70
  EXPECT_EQ(f.screen.row(), 1);
  EXPECT_EQ(f.screen.column(), 0);
  EXPECT_EQ(f.screen.RowText(0), std::string(14, 'a') + std::string(14, ' ') + "b" +
                                     std::string(13, ' ') + "c" + std::string(13, ' ') + "abc");
  f.console.PrintNumberZoned(5);
  EXPECT_EQ(f.screen.column(), 14);
}

// The screen has 30 rows. 31 line ends from row 0 reach the bottom after 29 and scroll twice,
// which loses rows 0 and 1.
TEST(Console, ScrollsAtTheBottom) {
  ConsoleFixture f;
  for (int i = 0; i < 31; ++i) f.console.PrintLine("row " + std::to_string(i));
  EXPECT_EQ(f.screen.RowText(0), "row 2");
  EXPECT_EQ(f.screen.RowText(28), "row 30");
  EXPECT_EQ(f.screen.row(), 29);
}

struct AskCase {
  const char* typed;
  const char* item;
};

// Blanks around a bare item are dropped, while an opening quote keeps blanks and commas up to the
// closing quote, or to the end of the line if there is none. A quote further in is an ordinary
// character.
TEST(AskLine, ItemRules) {
  const AskCase cases[] = {
      {"hello", "hello"},
      {"   spaced out   ", "spaced out"},
      {"\"A,B\"", "A,B"},
      {"\"open quote  ", "open quote  "},
      {"   ", ""},
      {"", ""},
      {"\t\tx", "x"},
      {"ab\"cd", "ab\"cd"},
      {"\"  kept  \"  ", "  kept  "},
  };
  for (const auto& c : cases) {
    ConsoleFixture f;
    f.keys.TypeLine(c.typed);
    EXPECT_EQ(f.console.AskLine("Q"), c.item) << c.typed;
  }
}

// A bare comma or text after a closing quote refuses the whole line. Nothing of it is kept, and
// the prompt is printed again in full.
TEST(AskLine, RefusedLineIsAskedAgain) {
  ConsoleFixture f;
  f.keys.TypeLine("one,two");
  f.keys.TypeLine("\"quoted\" more");
  f.keys.TypeLine("ok");
  EXPECT_EQ(f.console.AskLine("Name"), "ok");
  EXPECT_EQ(f.recorder.text,
            "Name? one,two\n\nRedo from start\nName? \"quoted\" more\n\nRedo from start\n"
            "Name? ok\n");
}

// AskLine adds "? " even to an empty prompt; AskLinePlain prints its prompt unchanged.
TEST(AskLine, PromptForms) {
  ConsoleFixture f;
  f.keys.TypeLine("a");
  f.keys.TypeLine("b");
  f.console.AskLine("");
  f.console.AskLinePlain("Sound codes? ");
  EXPECT_EQ(f.recorder.text, "? a\nSound codes? b\n");
}

TEST(AskLine, EditingKeys) {
  ConsoleFixture f;
  f.keys.Type("abd");
  // Extended keys are two bytes, a zero and a scan code. The braces build that string by length,
  // where a plain literal would end at the zero.
  f.keys.Key(std::string{'\0', static_cast<char>(kScanLeft)});
  f.keys.Type("c");                       // abcd
  f.keys.Key(std::string{'\0', static_cast<char>(kScanHome)});
  f.keys.Key(std::string{'\0', static_cast<char>(kScanDelete)});  // bcd
  f.keys.Key(std::string{'\0', static_cast<char>(kScanEnd)});
  f.keys.Type("x\b");                     // typed then removed
  f.keys.Key(std::string{'\0', static_cast<char>(0x3B)});  // F1: ignored
  f.keys.Type("\n");
  EXPECT_EQ(f.console.AskLine(""), "bcd");
  EXPECT_EQ(f.screen.RowText(0), "? bcd");
  // The recorder gets the finished line only, without the intermediate edits.
  EXPECT_EQ(f.recorder.text, "? bcd\n");
}

TEST(AskLine, TabEntersBlanksToTheNextMultipleOfEight) {
  ConsoleFixture f;
  f.keys.Type("\"ab\tc\"\n");
  // The stop is counted within the entered line, not on the screen: the quote, a and b make 3
  // characters, so 5 blanks reach 8. The prompt's two columns do not count.
  EXPECT_EQ(f.console.AskLine(""), std::string("ab") + std::string(5, ' ') + "c");
  f.keys.Type("\tx\n");
  EXPECT_EQ(f.console.AskLine(""), "x");
}

// A line holds 255 characters. Each of the 5 beyond that beeps and is dropped, yet Enter still
// works.
TEST(AskLine, LineLimitBeeps) {
  ConsoleFixture f;
  f.keys.Type(std::string(260, 'k') + "\n");
  EXPECT_EQ(f.console.AskLine(""), std::string(255, 'k'));
  EXPECT_EQ(f.recorder.beeps, 5);
  // The echoed line wraps at column 80 as it stands on the screen.
  EXPECT_EQ(f.recorder.text, "? " + std::string(78, 'k') + "\n" + std::string(80, 'k') + "\n" +
                                 std::string(80, 'k') + "\n" + std::string(17, 'k') + "\n");
}

TEST(AskLine, BytesOfEveryValueAreEntered) {
  ConsoleFixture f;
  std::string line;
  // Left out are the keys that edit or end the line, and the comma and quote, which would change
  // how the item is read. The remaining 248 bytes stay under the 255 limit.
  for (int b = 1; b < 256; ++b)
    if (b != kCtrlC && b != 10 && b != kBackspace && b != kTab && b != kEnter && b != ',' && b != '"')
      line.push_back(static_cast<char>(b));
  f.keys.Type(line + "\n");
  std::string expected = line;
  expected.erase(0, expected.find_first_not_of(' '));
  EXPECT_EQ(f.console.AskLine(""), expected);
}

// With the prompt the entry takes 202 cells, rows of 80, 80 and 42. Starting on row 29 it scrolls
// twice, and Enter scrolls once more, so its first row ends at 26.
TEST(AskLine, LongLineAtTheBottomScrolls) {
  ConsoleFixture f;
  for (int i = 0; i < 29; ++i) f.console.PrintLine("r" + std::to_string(i));
  f.keys.Type(std::string(200, 'z') + "\n");
  EXPECT_EQ(f.console.AskLine(""), std::string(200, 'z'));
  EXPECT_EQ(f.screen.RowText(26), "? " + std::string(78, 'z'));
  EXPECT_EQ(f.screen.RowText(28), std::string(42, 'z'));
  EXPECT_EQ(f.screen.row(), 29);
}

TEST(AskLine, CtrlCBreaksAndClosesTheProgram) {
  ConsoleFixture f;
  f.keys.Type("par");
  f.keys.Key(std::string(1, kCtrlC));
  // Answers the wait for a key that follows the break message.
  f.keys.Type("k");
  try {
    f.console.AskLine("Name");
    FAIL();
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.status, kExitBreak);
  }
  EXPECT_EQ(f.recorder.text, "Name? par*Break*\n\nHit any key to return to system\n");
}

// A key ends a pause early and stays unread; a Ctrl+C breaks there.
TEST(Console, KeyPauseEndsAtAKeyAndBreaksAtCtrlC) {
  ConsoleFixture ended;
  ended.keys.Type("y");
  ended.console.PauseSeconds(1);
  EXPECT_EQ(ended.console.WaitKey(), "y");

  ConsoleFixture broken;
  broken.console.PrintLine("Learned.");
  broken.keys.Key(std::string(1, kCtrlC));
  broken.keys.Type("k");
  try {
    broken.console.PauseSeconds(1);
    FAIL();
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.status, kExitBreak);
  }
  EXPECT_EQ(broken.recorder.text, "Learned.\n*Break*\n\nHit any key to return to system\n");
  // The "k" was taken too, so the break waited for a key before it threw.
  EXPECT_TRUE(broken.keys.empty());
}

// Without Enter the half-typed line is not returned as an answer.
TEST(AskLine, EndOfInputPropagates) {
  ConsoleFixture f;
  f.keys.Type("half");
  EXPECT_THROW(f.console.AskLine(""), InputEnded);
}

// A tab is not trimmed, and bytes above 127 stay as they are.
TEST(Normalise, TrimsBlanksOnlyAndUpperCasesAsciiLetters) {
  EXPECT_EQ(Normalise("  stop  "), "STOP");
  EXPECT_EQ(Normalise("a\t"), "A\t");
  EXPECT_EQ(Normalise("\xe9t\xe9"), "\xe9T\xe9");
  EXPECT_EQ(Normalise("   "), "");
}

TEST(Console, PressAnyKeyTakesAnyKey) {
  ConsoleFixture f;
  // The two bytes of an extended key count as one key press; neither is left for a later read.
  f.keys.Key(std::string{'\0', static_cast<char>(0x48)});
  f.console.PressAnyKey();
  EXPECT_TRUE(f.keys.empty());
  EXPECT_EQ(f.recorder.text, "Press (almost) any key to continue...\n");
}

// The message starts on a fresh line because "partial" left the cursor mid-row. An empty second
// argument adds no " in ..." part.
TEST(Console, FatalStopReportsWaitsAndEnds) {
  ConsoleFixture f;
  f.console.PrintText("partial");
  f.keys.Type("q");
  try {
    f.console.FatalStop("Path not found", "", kExitFatal);
    FAIL();
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.status, kExitFatal);
  }
  EXPECT_EQ(f.recorder.text, "partial\nPath not found\n\nHit any key to return to system\n");
}

// No key is queued, so the wait meets the end of input. The requested status must still come out,
// not InputEnded.
TEST(Console, FatalStopAtEndOfInputKeepsItsStatus) {
  ConsoleFixture f;
  try {
    f.console.FatalStop("STOP", "ChatLoop", kExitNormal);
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.status, kExitNormal);
  }
  EXPECT_EQ(f.screen.RowText(0), "STOP in ChatLoop");
}

// Clearing wipes pixels as well as text. In the recorded text the open line is ended first, so the
// form feed stands on a line of its own.
TEST(Console, ClearScreenEndsTheLineAndHomesTheCursor) {
  ConsoleFixture f;
  f.console.PrintText("abc");
  f.console.DrawLine(0, 0, 5, 0, 3);
  f.console.ClearScreen();
  EXPECT_EQ(f.screen.row(), 0);
  EXPECT_EQ(f.screen.column(), 0);
  EXPECT_EQ(f.screen.Pixel(3, 0), 0);
  EXPECT_EQ(f.recorder.text, "abc\n\f\n");
}

TEST(Drawing, StartUpBanner) {
  ConsoleFixture f;
  f.console.DrawLine(0, 20, 640, 20, 1);
  for (int x = 0; x < kWidth; ++x) ASSERT_EQ(f.screen.Pixel(x, 20), 1) << x;
  EXPECT_EQ(f.screen.Pixel(0, 19), 0);
  f.console.DrawCircle(320, 240, 20, 2);
  for (auto [x, y] : {std::pair{340, 240}, {300, 240}, {320, 220}, {320, 260}})
    EXPECT_EQ(f.screen.Pixel(x, y), 2);
  EXPECT_EQ(f.screen.Pixel(320, 240), 0);
  int outline = 0;
  for (int y = 200; y < 280; ++y)
    for (int x = 280; x < 360; ++x) {
      if (f.screen.Pixel(x, y) != 2) continue;
      ++outline;
      const double r = std::hypot(x - 320, y - 240);
      EXPECT_NEAR(r, 20.0, 0.75);
    }
  // An unbroken outline of radius 20 has about 113 pixels (4√2 × 20), so a count above 100 rules
  // out large gaps.
  EXPECT_GT(outline, 100);
}

TEST(Drawing, TurtleTriangle) {
  ConsoleFixture f;
  // From (100,400) the pen goes left to (95,400), up right to (100,395), down right to (105,400)
  // and back left to its start.
  f.console.DrawTurtle("c15 bm100,400 l5e5f5l5");
  std::vector<std::pair<int, int>> lit;
  for (int y = 390; y < 410; ++y)
    for (int x = 90; x < 110; ++x)
      if (f.screen.Pixel(x, y) != 0) {
        EXPECT_EQ(f.screen.Pixel(x, y), 15);
        lit.emplace_back(x, y);
      }
  // The base from (95,400) to (105,400) and the two diagonals up to (100,395).
  std::vector<std::pair<int, int>> expected;
  for (int x = 95; x <= 105; ++x) expected.emplace_back(x, 400);
  for (int i = 1; i <= 5; ++i) {
    expected.emplace_back(95 + i, 400 - i);
    // Both diagonals meet at (100,395), so the second skips i = 5 to avoid listing that point
    // twice.
    if (i < 5) expected.emplace_back(105 - i, 400 - i);
  }
  // The scan runs by rows and the expected list by edges, so both need sorting before they can be
  // compared.
  std::sort(lit.begin(), lit.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(lit, expected);
  EXPECT_EQ(f.screen.Pixel(100, 400), 15);
}

// Both end points are drawn, so a line of no length still lights one pixel.
TEST(Drawing, SinglePointLine) {
  ConsoleFixture f;
  f.console.DrawLine(0, 20, 0, 20, 1);
  EXPECT_EQ(f.screen.Pixel(0, 20), 1);
  EXPECT_EQ(f.screen.Pixel(1, 20), 0);
}

}  // namespace
}  // namespace votri
