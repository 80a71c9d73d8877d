// The real program in its stream console: start-up, teaching and recalling statements.
#include <gtest/gtest.h>

#include "support/run_program.h"
#include "support/temp_drive.h"
#include "support/words_file.h"

namespace votri {
namespace {

using testing::PrepareDrive;
using testing::RunProgram;
using testing::SilentWords;
using testing::TempDrive;

// Runs the built program on a script of typed lines and compares what it prints and the status it
// ends with. The fixture prepares a drive whose word list holds the menu's phrases and the words
// of the scripts, and Run feeds one script to the program on that drive. The last test needs no
// drive and passes its options straight to the program.
const char* const kMenuPhrases[] = {"I DONT KNOW A RESPONSE FOR",
                                    "TYPE A RESPONSE OR PRESS ENTER TO CONTINUE",
                                    "IT IS GOOD TO KNOW SOME THINGS"};

class LearnRecall : public ::testing::Test {
 protected:
  // Each test gets a fixture of its own, so none sees statements taught by another. "HELLO," is
  // listed with its comma, the form it has in the quoted statement below.
  void SetUp() override {
    PrepareDrive(drive.root(), SilentWords({kMenuPhrases[0], kMenuPhrases[1], kMenuPhrases[2],
                                            "HOW ARE YOU WHO FINE WELL HELLO, HI THERE"}));
  }
  testing::RunResult Run(const std::string& input, std::vector<std::string> env = {}) {
    return RunProgram(testing::StreamOptions(drive.root()), input, env);
  }
  TempDrive drive;
};

constexpr const char* kStartUp = testing::kStartUpText;

TEST_F(LearnRecall, StartUpShowsThePortLineAndThePrompt) {
  const auto r = Run("");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, std::string(kStartUp) + testing::kMenuPrompt);
}

TEST_F(LearnRecall, TeachRecallAnagramDeleteAndReclaim) {
  // Lines and single keys share one input: the x answers the any-key pause and has no line end,
  // since the menu would take a newline there as an empty statement and prompt once more.
  const auto r = Run(
      "how are you\nfine\n"
      "how are you\n\n"
      "who are you\nwell\n"
      "how are you\nd\n"
      "how are you\nfine\nx"
      "hello, there\n\"hello, there\"\n\n");
  EXPECT_EQ(r.status, 0);
  const std::string prompt = testing::kMenuPrompt;
  // HOW and WHO have the same letters, and WHO ARE YOU takes 2 cycles where HOW ARE YOU took 1.
  // After the deletion HOW ARE YOU takes 3 and is unknown again, and teaching it brings the
  // reclaim message. An unquoted comma makes the menu ask again before any lookup; in quotes the
  // line is taken whole.
  const std::string expected =
      std::string(kStartUp) + prompt + "how are you\n\nIt took  1 thought cycles to determine that\n\n"
      "I DONT KNOW A RESPONSE FOR HOW ARE YOU\n"
      "Type a response or Just Press \"ENTER\" To Continue.? fine\n" +
      prompt + "how are you\n\nIt took  1 thought cycles to determine that\n\n"
      "FINE.\nChange,Delete,or enter? \n" +
      prompt + "who are you\n\nIt took  2 thought cycles to determine that\n\n"
      "I DONT KNOW A RESPONSE FOR WHO ARE YOU\n"
      "Type a response or Just Press \"ENTER\" To Continue.? well\n" +
      prompt + "how are you\n\nIt took  1 thought cycles to determine that\n\n"
      "FINE.\nChange,Delete,or enter? d\nEntry has been deleted.\n" +
      prompt + "how are you\n\nIt took  3 thought cycles to determine that\n\n"
      "I DONT KNOW A RESPONSE FOR HOW ARE YOU\n"
      "Type a response or Just Press \"ENTER\" To Continue.? fine\n"
      "We are reclaiming unused space!  Ain't it great!\n"
      "Press (almost) any key to continue...\n" +
      prompt + "hello, there\n\nRedo from start\nName/Help/Dump/Sort/Load/Save/Analyse/Stop? "
      "\"hello, there\"\n\nIt took  1 thought cycles to determine that\n\n"
      "I DONT KNOW A RESPONSE FOR HELLO, THERE\n"
      "Type a response or Just Press \"ENTER\" To Continue.? \n" + prompt;
  EXPECT_EQ(r.out, expected);
}

TEST_F(LearnRecall, MissingCompilerFolderEndsWithPathNotFound) {
  // SetUp has already built this folder, so it is taken away again here; the k is for the key the
  // closing message asks for.
  std::filesystem::remove_all(drive.root() / "compiler");
  const auto r = Run("k");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("\f\nPath not found\n\nHit any key to return to system\n"), std::string::npos)
      << r.out;
}

TEST_F(LearnRecall, PortLineFollowsBlaster) {
  // The last two settings show FFFFH and FFFEH in place of an address; sound_test.cpp has the same
  // two end the program once a sound is due.
  const std::pair<const char*, const char*> cases[] = {
      {"BLASTER=A240 I5 D1", "240H"}, {"BLASTER=", "0H"}, {"BLASTER=ACB D1", "FFFFH"},
      {"BLASTER=A220 D9", "FFFEH"},
  };
  for (const auto& [env, port] : cases) {
    const auto r = Run("", {env});
    EXPECT_NE(r.out.find(std::string("*****TESTING SOUND CARD PORT: ") + port + " *****\n"),
              std::string::npos)
        << env << "\n" << r.out;
  }
}

TEST_F(LearnRecall, HelpAndVersionAndBadOptions) {
  auto r = RunProgram({"--help"}, "");
  EXPECT_EQ(r.status, 0);
  // Searching backwards from position 0 can match only at the very start, so this checks a prefix
  // and leaves the rest of the text free.
  EXPECT_EQ(r.out.rfind("Usage: votri [OPTION]...\n", 0), 0u);
  r = RunProgram({"--version"}, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("votri ", 0), 0u);
  r = RunProgram({"--nonsense"}, "");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  // Compares the first line alone; with no line end, find gives npos and substr keeps the whole
  // text.
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "votri: unknown option '--nonsense'");
}

}  // namespace
}  // namespace votri
