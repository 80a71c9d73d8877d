// The real program's command menu in its stream console: the known-statement dialogue,
// the help command, command words and STOP.
#include <gtest/gtest.h>

#include "support/help_pages.h"
#include "support/run_program.h"
#include "support/words_file.h"

namespace votri {
namespace {

using testing::kMenuPrompt;

// Plays one long session at the menu and compares the whole output with a transcript joined from
// pieces. Page and Lookup build the parts that recur, a help page and an answered statement, and
// the test strings them together in the order of the typed lines. The steps depend on each other,
// because the response to hello is taught, changed and deleted on the way.
std::string Page(const std::vector<std::string>& rows) {
  std::string page = "\f\n";
  for (const auto& row : rows) page += row + "\n";
  return page + testing::kPausePrompt + "\n";
}

// The text starts with the menu prompt, so a caller must not add one before it. The count is fixed
// at 1, so a statement that takes 2 cycles does not fit here.
std::string Lookup(const std::string& typed, const std::string& seen) {
  return std::string(kMenuPrompt) + typed +
         "\n\nIt took  1 thought cycles to determine that\n\n" + seen;
}

TEST(Menu, ChangeDeleteHelpAndStop) {
  testing::TempFolder drive;
  testing::PrepareDrive(drive.path(),
                        testing::SilentWords({"I DONT KNOW A RESPONSE FOR",
                                              "TYPE A RESPONSE OR PRESS ENTER TO CONTINUE",
                                              testing::kHelpSentence,
                                              "HELLO THERE NEW ONE HELP ALL"}));
  // The empty line after there only brings the prompt back. An n asks for a new response as c
  // does, but after whatever the question returns with no update reported; new one is what the
  // next lookup shows. "help all" is looked up as a statement, while help alone shows two pages,
  // one k for each. The keys have no line end, so the stop line follows them directly.
  const auto r = testing::RunProgram(testing::StreamOptions(drive.path()),
                                     "hello\nthere\n"
                                     "\n"
                                     "hello\nx\nn\nwhatever\nc\nnew one\n"
                                     "hello\ncHANGE\n\n"
                                     "hello\nD\n"
                                     "help all\n\n"
                                     "help\nkk"
                                     "  sTop  \n",
                                     {}, 20);
  const std::string teach = "Type a response or Just Press \"ENTER\" To Continue.? ";
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            testing::kStartUpText +
                Lookup("hello", "I DONT KNOW A RESPONSE FOR HELLO\n") + teach + "there\n" +
                kMenuPrompt + "\n" +
                Lookup("hello", "THERE.\n") +
                "Change,Delete,or enter? x\n"
                "Please enter a D to Delete the response,\n"
                "a C to Change it, or\n"
                "just press Enter to continue.\n"
                "Change,Delete,or enter? n\n"
                "New Response:? whatever\n"
                "Change,Delete,or enter? c\n"
                "New Response:? new one\n"
                "Data base has been updated.\n" +
                Lookup("hello", "NEW ONE.\n") +
                "Change,Delete,or enter? cHANGE\n"
                "New Response:? \n"
                "not changed\n" +
                Lookup("hello", "NEW ONE.\n") +
                "Change,Delete,or enter? D\n"
                "Entry has been deleted.\n" +
                Lookup("help all", "I DONT KNOW A RESPONSE FOR HELP ALL\n") + teach + "\n" +
                kMenuPrompt + "help\n" + Page(testing::HelpPageOne()) +
                Page(testing::HelpPageTwo()) + "\f\n" +
                kMenuPrompt + "  sTop  \n"
                "your statement ? ");
}

}  // namespace
}  // namespace votri
