// The real program speaking: teaching a word and hearing it, every built-in phrase with
// the project's voice bank, and a word list it cannot start with.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>

#include "chat/reply_rules.h"
#include "support/help_pages.h"
#include "support/run_program.h"
#include "support/small_disk.h"
#include "support/temp_drive.h"
#include "support/teaching_screen.h"
#include "support/voice_bank.h"
#include "support/words_file.h"

namespace votri {
namespace {

using testing::CaptureData;
using testing::FileBytes;
using testing::RunProgram;
using testing::RunResult;
using testing::SoundData;
using testing::TempDrive;
using Names = std::vector<std::string>;

constexpr const char* kPrompt = "\nName/Help/Dump/Sort/Load/Save/Analyse/Stop? ";
constexpr const char* kUnknownWord = "*** UNKNOWN WORD ***";

Names Repeated(const std::string& name, std::size_t times) { return Names(times, name); }

template <typename T>
std::vector<T> operator+(std::vector<T> a, const std::vector<T>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

std::string Joined(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

RunResult RunOnDrive(const std::filesystem::path& drive, const std::string& input) {
  return RunProgram({"--drive-c", drive.string(), "--console", "stream", "--audio", "none",
                     "--audio-out", (drive / "capture.wav").string()},
                    input);
}

// The menu's phrases say nothing, and every word is followed by the pause c0.wav: the
// first [LONGPAUSE] entry hides the silent one that SilentWords adds.
class TeachingEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override { testing::PrepareDrive(drive.root(), kWords); }
  RunResult Run(const std::string& input) { return RunOnDrive(drive.root(), input); }
  std::string Words(const char* path) const { return FileBytes(drive.root() / "compiler" / path); }
  std::string Captured() const { return CaptureData(drive.root() / "capture.wav"); }

  // The sounds of the menu's phrases around the statement: six words before it; its own
  // pause and eight words after it.
  static Names BeforeStatement() { return Repeated("c0.wav", 6); }
  static Names AfterStatement() { return Repeated("c0.wav", 1 + 8); }

  const std::string kWords =
      "[LONGPAUSE],0\r\n" + testing::SilentWords({"I DONT KNOW A RESPONSE FOR",
                                                  "TYPE A RESPONSE OR PRESS ENTER TO CONTINUE"});
  TempDrive drive;
};

// A slip at "Sound codes?" (q and x are no codes) is said so and asked again; the word is
// then taught as usual, no sound file is made for the slip, and the program goes on.
TEST_F(TeachingEndToEnd, ACodeWithoutASoundFileIsAskedAgain) {
  const RunResult r = Run("zork\nzqrk\nx\nzOrk\ny\n\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Sound codes? zqrk\nThere is no sound code q\n"
                       "Sound codes? x\nThere is no sound code x\n"
                       "Sound codes? zOrk\nwas this correct ''zork''?  (Y/N)? y\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("ADDING TO FILE DONE!\n"), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists(drive.root() / "compiler" / "q.wav"));
  EXPECT_FALSE(std::filesystem::exists(drive.root() / "compiler" / "x.wav"));
  EXPECT_NE(Words("SPKFILES/Words.dat").find("zork\r\nzOrk\r\n"), std::string::npos);
}

TEST_F(TeachingEndToEnd, TaughtWordIsSavedAndSpokenWhenRecalled) {
  // Zork is taught (N once, then Y), given itself as response, and recalled.
  const RunResult r = Run("Zork\nzO\nn\nzOrk\ny\nzork\nzork\n\n");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string screen = Joined(testing::TeachingScreen("ZORK"));
  EXPECT_NE(r.out.find("I DONT KNOW A RESPONSE FOR ZORK\n\f\n\f\n" + screen +
                       "Sound codes? zO\nwas this correct ''zork''?  (Y/N)? n\n\f\n" + screen +
                       "Sound codes? zOrk\nwas this correct ''zork''?  (Y/N)? y\n"
                       "Teaching the program a new word...\nRe-loading word list...\n"
                       "ADDING TO FILE DONE!\n"
                       "Type a response or Just Press \"ENTER\" To Continue.? zork\n" +
                       kPrompt + "zork\n\nIt took  1 thought cycles to determine that\n\n"
                       "ZORK.\nChange,Delete,or enter? \n" + kPrompt),
            std::string::npos)
      << r.out;
  EXPECT_EQ(Occurrences(r.out, kUnknownWord), 2u);
  EXPECT_EQ(Words("SPKFILES/Words.dat"), kWords + "zork\r\nzOrk\r\n");
  EXPECT_EQ(Words("Words.dat"), kWords);
  // The codes heard while teaching, the word's pause, then the recalled response.
  const Names zork{"z.wav", "cO.wav", "r.wav", "k.wav"};
  EXPECT_TRUE(testing::SameSound(Captured(), SoundData(BeforeStatement() +
                                                       Names{"z.wav", "cO.wav"} + zork +
                                                       AfterStatement() + zork + Names{"c0.wav"})));
}

// With 6 bytes left on the disk the taught word does not fit: the error is reported as
// before, and the file holds what it held, so that it reads as before, run after run.
TEST_F(TeachingEndToEnd, AWordThatDoesNotFitLeavesTheTaughtWordsFileAsItWas) {
  const std::filesystem::path folder = drive.root() / "compiler" / "SPKFILES";
  testing::SmallDisk disk(folder);  // one page
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  std::string words = kWords;
  words += "PAD" + std::string(4096 - 6 - words.size() - 7, 'D') + ",0\r\n";
  ASSERT_EQ(words.size(), 4090u);
  std::ofstream(folder / "Words.dat", std::ios::binary) << words;

  for (int run = 0; run < 2; ++run) {
    const RunResult r = Run("zork\nzOrk\ny\nk");
    EXPECT_NE(r.out.find("Teaching the program a new word...\nDisk full\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(Words("SPKFILES/Words.dat"), words);
  }
}

TEST_F(TeachingEndToEnd, EmptyCodesConfirmedStoreAWordThatSaysNothing) {
  const RunResult r = Run("zork\n\nY\nzork\nzork\n\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Sound codes? \nwas this correct ''zork''?  (Y/N)? Y\n"
                       "Teaching the program a new word...\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(Occurrences(r.out, kUnknownWord), 1u);
  EXPECT_EQ(Words("SPKFILES/Words.dat"), kWords + "zork\r\n\r\n");
  EXPECT_TRUE(testing::SameSound(
      Captured(), SoundData(BeforeStatement() + AfterStatement() + Names{"c0.wav"})));
}

// The list keeps 20 characters of a word; the dialogue says so before it saves a longer one.
TEST_F(TeachingEndToEnd, AWordOverTwentyCharactersIsSaidToBeKeptInPart) {
  const std::string word = "abcdefghijklmnopqrstu";
  const RunResult r = Run(word + "\n\nY\n\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("was this correct ''" + word + "''?  (Y/N)? Y\n"
                       "Teaching the program a new word...\n"
                       "Only the first 20 characters of this word can be kept: "
                       "ABCDEFGHIJKLMNOPQRST\n"
                       "Re-loading word list...\nADDING TO FILE DONE!\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(Words("SPKFILES/Words.dat"), kWords + word + "\r\n\r\n");
}

// One step of a session: what is typed and the phrases spoken meanwhile.
struct SessionStep {
  std::string input;
  std::vector<std::string> phrases;
};

// Every phrase of the menu's commands, and a LOAD abandoned to the chat prompt.
std::vector<SessionStep> MenuSteps() {
  return {
      {"analyse\nx", {"ANALIZING DATA", "SORRY BUT THERE IS NO DATA TO ANALYSE"}},
      {"hello there\nhi\n",
       {"I DONT KNOW A RESPONSE FOR", "HELLO THERE", "TYPE A RESPONSE OR PRESS ENTER TO CONTINUE"}},
      {"sort\nx", {"SORTING DATA", "ONE ITEM FOUND THE SORT WILL BE SKIPPED THIS TIME"}},
      {"hello there\nd\n", {"HI"}},
      {"hello there\nhi\nx",
       {"I DONT KNOW A RESPONSE FOR", "HELLO THERE", "TYPE A RESPONSE OR PRESS ENTER TO CONTINUE",
        "IT IS GOOD TO KNOW SOME THINGS"}},
      // The dump's pages each wait for a key; the spare line ends are empty commands.
      {"dump\n" + std::string(40, '\n'), {"DUMPING"}},
      {"analyse\nx", {"ANALIZING DATA"}},
      {"save\nnotes\n", {"SAVEING DATA"}},
      {"load\nmissing\nx", {"FILE ERROR"}},
      {"help\nxy", {testing::kHelpSentence}},
      // broken.dat ends inside an entry: the error abandons the load, and one chat turn
      // comes before the menu.
      {"load\nbroken\nx\n", {"THERE WAS AN ERROR", "GOOD BYE", "I ONLY LEARN WHAT YOU TEACH ME"}},
  };
}

// The line that makes the chat see exactly this statement: quoted, so that a blank at its
// end stays; a question mark is refused once and the same line then accepted.
std::string ChatLine(std::string_view statement) {
  std::string line = "\"" + std::string(statement) + "\"\n";
  if (statement.find('?') != std::string_view::npos) line += line;
  if (statement == "HELP") line += "xy";
  return line;
}

// One turn for each statement of the reply rules, every rule it fires speaking in order.
std::vector<SessionStep> ChatSteps() {
  std::vector<SessionStep> steps{{"stop\n", {}}};
  std::vector<std::string_view> done;
  for (const ReplyRule& rule : ReplyRules) {
    if (rule.action == RuleAction::kHalt || rule.action == RuleAction::kEnd) continue;
    if (std::ranges::find(done, rule.statement) != done.end()) continue;
    done.push_back(rule.statement);
    SessionStep step{ChatLine(rule.statement), {}};
    for (const ReplyRule& fired : ReplyRules) {
      if (fired.statement != rule.statement) continue;
      step.phrases.emplace_back(fired.action == RuleAction::kHelp ? testing::kHelpSentence
                                                                 : fired.reply);
    }
    steps.push_back(step);
  }
  steps.push_back({"exit\n", {}});
  return steps;
}

TEST(VoiceBankEndToEnd, EveryBuiltInPhraseIsHeardWithItsSoundFiles) {
  TempDrive drive;
  testing::PrepareDrive(drive.root(), FileBytes(std::filesystem::path(VOTRI_SOURCE_DIR) /
                                                "data/compiler/Words.dat"));
  std::ofstream(drive.root() / "compiler/broken.dat", std::ios::binary) << "A,B\r\nC";
  const testing::VoiceBank bank;
  std::string input;
  std::vector<std::pair<std::string, std::string>> expected;  // phrase, its data bytes
  for (const SessionStep& step : MenuSteps() + ChatSteps()) {
    input += step.input;
    for (const std::string& phrase : step.phrases)
      expected.emplace_back(phrase, SoundData(bank.SoundFiles(phrase)));
  }
  const RunResult r = RunOnDrive(drive.root(), input);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find(kUnknownWord), std::string::npos) << r.out;
  EXPECT_EQ(Occurrences(r.out, "your statement ? "), ChatSteps().size());
  // Phrase by phrase, so that a failure names the first one heard wrong.
  const std::string captured = CaptureData(drive.root() / "capture.wav");
  std::size_t at = 0;
  for (const auto& [phrase, data] : expected) {
    ASSERT_EQ(captured.compare(at, data.size(), data), 0) << "heard wrong: " << phrase;
    at += data.size();
  }
  EXPECT_EQ(at, captured.size());
  // The one phrase no session here reaches, said when the disk is full.
  EXPECT_FALSE(bank.SoundFiles("SORRY DISK IS FULL").empty());
}

TEST(StartUpEndToEnd, AWordListItCannotReadEndsTheProgram) {
  const std::pair<std::optional<std::string>, const char*> cases[] = {
      {std::nullopt, "File not found"},
      {"HI,hI\r\nTHERE\r\n", "Input past end of file"},
  };
  for (const auto& [words, message] : cases) {
    TempDrive drive;
    std::filesystem::create_directories(drive.root() / "compiler");
    if (words) std::ofstream(drive.root() / "compiler/Words.dat", std::ios::binary) << *words;
    const RunResult r = RunOnDrive(drive.root(), "k");
    EXPECT_EQ(r.status, 1) << message;
    const std::string tail = std::string("\f\n") + message + "\n\nHit any key to return to system\n";
    EXPECT_TRUE(r.out.size() >= tail.size() && r.out.ends_with(tail)) << r.out;
  }
}

}  // namespace
}  // namespace votri
