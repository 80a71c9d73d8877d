/*
 * Drives the command menu through whole sessions in memory. Lines are queued as if typed, the menu
 * runs until it stops, and the tests then compare the recorded screen text, the spoken phrases and
 * the response table. The menu, the table file and the error handling share one console and one
 * speaker, so a single recording holds the output of them all. Input has to be queued before
 * menu.Run(), because nothing can be typed while it runs.
 */
#include "app/command_menu.h"
#include "app/error_handler.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/error_trap.h"
#include "runtime/text_case.h"
#include "support/console_fixture.h"
#include "support/memory_dos.h"
#include "support/recording_speaker.h"
#include "table/response_table.h"
#include "table/table_file.h"

namespace votri {
namespace {

class CommandMenuTest : public ::testing::Test {
 protected:
  // Types the lines, ending with STOP, and runs the menu until it stops.
  void Run(std::initializer_list<const char*> lines) {
    for (const char* line : lines) f.keys.TypeLine(line);
    f.keys.TypeLine("stop");
    menu.Run();
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::string text = f.recorder.text;
    // Each newline closes one line, so text after the last newline is left out; a prompt still
    // waiting for its answer would not appear.
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1)
      lines.push_back(text.substr(start, end - start));
    return lines;
  }
  // Compares whole lines, so a prompt with its echoed answer has to be given in full, as in "New
  // Response:? purr".
  int Count(const std::string& line) const {
    auto lines = Lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
  void FillTable() {
    // The inputs ENTRY followed by a slot number match none of the statements typed in these
    // tests, so a search finds neither a match nor a free slot.
    for (int slot : ResponseTable::kSlots)
      table.at(slot) = {"ENTRY" + std::to_string(slot), "R"};
  }

  testing::ConsoleFixture f;
  testing::RecordingSpeaker speaker;
  testing::MemoryDos dos;
  ResponseTable table;
  // The order of these members matters: handler needs files.fileName() and trap needs handler, so
  // files is built first and is handed trap before trap is constructed.
  TableFile files{table, f.console, speaker, dos, trap};
  ProgramErrorHandler handler{f.console, dos, speaker, files.fileName()};
  ErrorTrap trap{f.console, handler};
  CommandMenu menu{f.console, speaker, table, files, trap};
};

constexpr const char* kPrompt = "Name/Help/Dump/Sort/Load/Save/Analyse/Stop? ";

TEST_F(CommandMenuTest, TeachThenRecall) {
  Run({"hello", "hi there", "Hello", ""});
  const std::vector<std::string> expected = {
      "",
      std::string(kPrompt) + "hello",
      "",
      "It took  1 thought cycles to determine that",
      "",
      "I DONT KNOW A RESPONSE FOR HELLO",
      "Type a response or Just Press \"ENTER\" To Continue.? hi there",
      "",
      std::string(kPrompt) + "Hello",
      "",
      "It took  1 thought cycles to determine that",
      "",
      "HI THERE.",
      "Change,Delete,or enter? ",
      "",
      std::string(kPrompt) + "stop",
  };
  EXPECT_EQ(Lines(), expected);
  // The speaker gets the stored upper-case text without the full stop that the screen adds: "HI
  // THERE" against "HI THERE.".
  EXPECT_EQ(speaker.phrases,
            (std::vector<std::string>{"I DONT KNOW A RESPONSE FOR", "HELLO",
                                      "TYPE A RESPONSE OR PRESS ENTER TO CONTINUE", "HI THERE"}));
  EXPECT_TRUE(menu.stopped());
}

TEST_F(CommandMenuTest, AnagramsShareAHomeSlot) {
  Run({"how are you", "fine", "who are you", ""});
  EXPECT_EQ(Count("It took  1 thought cycles to determine that"), 1);
  // Both sentences use the same letters and start at slot 252. The first entry already holds that
  // slot, so the second search needs one more probe and reports 2 cycles.
  EXPECT_EQ(Count("It took  2 thought cycles to determine that"), 1);
  EXPECT_EQ(table.at(252).input, "HOW ARE YOU");
}

TEST_F(CommandMenuTest, DeleteKeepsTheResponseAndReclaimsTheSlot) {
  Run({"how are you", "fine", "how are you", "d", "how are you", "well", "x"});
  EXPECT_EQ(Count("Entry has been deleted."), 1);
  EXPECT_EQ(Count("We are reclaiming unused space!  Ain't it great!"), 1);
  // The entry taught after the deletion lands in slot 252 again, now with WELL in place of FINE.
  EXPECT_EQ(table.at(252).input, "HOW ARE YOU");
  EXPECT_EQ(table.at(252).response, "WELL");
  EXPECT_NE(std::find(speaker.phrases.begin(), speaker.phrases.end(),
                      "IT IS GOOD TO KNOW SOME THINGS"),
            speaker.phrases.end());
}

TEST_F(CommandMenuTest, ChangeQuestionAnswers) {
  Run({"cat", "meow", "cat", "x", "n", "purr", "change", "", "cat", "c", "hiss"});
  EXPECT_EQ(Count("Please enter a D to Delete the response,"), 1);
  EXPECT_EQ(Count("a C to Change it, or"), 1);
  EXPECT_EQ(Count("just press Enter to continue."), 1);
  EXPECT_EQ(Count("New Response:? purr"), 1);
  EXPECT_EQ(Count("not changed"), 1);
  // PURR was typed at a response prompt too, yet the update message is expected once and HISS is
  // what the table holds at the end.
  EXPECT_EQ(Count("Data base has been updated."), 1);
  EXPECT_EQ(table.at(ResponseTable::HashInput("CAT")).response, "HISS");
}

TEST_F(CommandMenuTest, LoadedLowerCaseResponseIsUpperCasedOnceSpoken) {
  const int slot = ResponseTable::HashInput("PET");
  // Writing to the table directly bypasses the menu, which would have stored a taught response in
  // upper case.
  table.at(slot) = {"PET", "a dog"};
  Run({"pet", "", "pet", ""});
  // The first recall still prints the text as loaded; the change to upper case reaches the table
  // afterwards, so the second recall prints "A DOG.".
  EXPECT_EQ(Count("a dog."), 1);
  EXPECT_EQ(Count("A DOG."), 1);
  EXPECT_EQ(table.at(slot).response, "A DOG");
}

TEST_F(CommandMenuTest, CommandWordsAndEmptyLines) {
  Run({"", "stop now", ""});
  // The empty line shows an empty line and the prompt again; "stop now" is a statement.
  EXPECT_EQ(Lines()[0], "");
  EXPECT_EQ(Lines()[1], kPrompt);
  EXPECT_EQ(Lines()[2], "");
  EXPECT_EQ(Count("I DONT KNOW A RESPONSE FOR STOP NOW"), 1);
}

TEST_F(CommandMenuTest, StopWithBlanksAndLowerCase) {
  // Run() is not used here because it would add a second "stop", which would stay unread and fail
  // the check for an empty keyboard.
  f.keys.TypeLine("   sToP  ");
  menu.Run();
  EXPECT_TRUE(menu.stopped());
  EXPECT_TRUE(f.keys.empty());
}

TEST_F(CommandMenuTest, FullTableOffersADumpAndLeavesForTheChat) {
  FillTable();
  f.keys.TypeLine("new one");
  // Neither "maybe" nor an empty line counts as an answer, so the Y or N reminder appears twice
  // before "no" is accepted.
  f.keys.TypeLine("maybe");
  f.keys.TypeLine("");
  f.keys.TypeLine("no");
  f.keys.Type("k");  // the pause
  menu.Run();
  // The menu stops by itself once the dialogue is over, so no "stop" is typed.
  EXPECT_TRUE(menu.stopped());
  EXPECT_TRUE(f.keys.empty());
  EXPECT_EQ(Count("It took  100 thought cycles to determine that"), 1);
  EXPECT_EQ(Count("The data base is full and/or needs to be resized"), 1);
  EXPECT_EQ(Count("Please Enter A Y for Yes or a N for NO."), 2);
  EXPECT_EQ(Count("Press (almost) any key to continue..."), 1);
  EXPECT_EQ(speaker.phrases, std::vector<std::string>{"NEW ONE"});
}

TEST_F(CommandMenuTest, FullTableDumpOnYes) {
  FillTable();
  f.keys.TypeLine("new one");
  f.keys.TypeLine("yes");
  f.keys.Type(std::string(26, 'k'));  // 25 dump pauses, then the dialogue's own
  menu.Run();
  EXPECT_TRUE(f.keys.empty());
  EXPECT_EQ(Count("Press (almost) any key to continue..."), 26);
  // NEW ONE comes after DUMPING, so the statement is spoken once the dump has been dealt with.
  EXPECT_EQ(speaker.phrases, (std::vector<std::string>{"DUMPING", "NEW ONE"}));
}

TEST(FirstLetter, NormalisesAndCuts) {
  EXPECT_EQ(FirstLetter("  yes "), "Y");
  EXPECT_EQ(FirstLetter("d"), "D");
  // A line of blanks has no first letter, and the result is an empty string.
  EXPECT_EQ(FirstLetter("   "), "");
}

}  // namespace
}  // namespace votri
