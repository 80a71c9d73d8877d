// Teaching an unknown word: the dialogue, the answers, and saving and reloading the list.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/console.h"
#include "runtime/text_case.h"
#include "speech/word_list.h"

#include "speech_fixture.h"
#include "support/teaching_screen.h"

namespace votri::testing {
namespace {

using Names = std::vector<std::string>;

const std::string kStartWords = WordsFile({{"[LONGPAUSE]", "0"}, {"hello", "hElo"}});

class TeachingTest : public SpeechTest {
 protected:
  void SetUp() override { UseWords(kStartWords); }
  std::string TaughtFile() const { return dos.File(std::string(kTaughtWordsPath)).value_or(""); }
};

TEST_F(TeachingTest, ConfirmedWordIsSavedReloadedAndSpokenNextTime) {
  screen.keys.TypeLine("wrd");
  screen.keys.TypeLine("Y");
  EXPECT_EQ(Spoken("word word"),
            (Names{"w.wav", "r.wav", "d.wav", "c0.wav", "w.wav", "r.wav", "d.wav", "c0.wav"}));

  std::vector<std::string> expected = TeachingScreen("WORD");
  expected.insert(expected.end(), {"Sound codes? wrd", "was this correct ''word''?  (Y/N)? Y",
                                   "Teaching the program a new word...",
                                   "Re-loading word list...", "ADDING TO FILE DONE!"});
  EXPECT_EQ(screen.LinesSinceClear(), expected);
  // The thirty rows are full, so the last new line scrolled the first row away.
  EXPECT_EQ(screen.Rows().front(), expected[1]);
  EXPECT_EQ(TaughtFile(), kStartWords + "word\r\nwrd\r\n");
  EXPECT_EQ(dos.File("c:\\compiler\\Words.dat"), kStartWords);
  EXPECT_EQ(speech.FindWord("WORD"), 3);  // the list was loaded again
  EXPECT_FALSE(dos.IsOpen(1));
}

// The list keeps 20 characters of a word: a longer one is saved as typed, and the dialogue
// says before the save which part of it the list will know.
TEST_F(TeachingTest, AWordOverTwentyCharactersIsSaidToBeKeptInPart) {
  const std::string twenty = "abcdefghijklmnopqrst";
  for (const std::string& word : {twenty + "u", twenty + "uvwxyz", twenty}) {
    SCOPED_TRACE(word);
    UseWords(kStartWords);
    screen.keys.TypeLine("ab");
    screen.keys.TypeLine("Y");
    speech.TeachWord(word);
    std::vector<std::string> expected = {"was this correct ''" + word + "''?  (Y/N)? Y",
                                         "Teaching the program a new word..."};
    if (word.size() > twenty.size())
      expected.push_back("Only the first 20 characters of this word can be kept: " +
                         UpperCase(twenty));
    expected.insert(expected.end(), {"Re-loading word list...", "ADDING TO FILE DONE!"});
    const auto lines = screen.LinesSinceClear();
    const auto tail = lines.end() - static_cast<long>(expected.size());
    EXPECT_EQ(std::vector<std::string>(tail, lines.end()), expected);
    EXPECT_EQ(TaughtFile(), kStartWords + word + "\r\nab\r\n");
    EXPECT_EQ(speech.FindWord(UpperCase(twenty)), 3);
  }
}

TEST_F(TeachingTest, AnswerNRedrawsAndAsksAgain) {
  screen.keys.TypeLine("ab");
  screen.keys.TypeLine("n");
  screen.keys.TypeLine("Ab0");
  screen.keys.TypeLine("y");
  speech.TeachWord("new");
  EXPECT_EQ(player.names, (Names{"a.wav", "b.wav", "cA.wav", "b.wav", "c0.wav"}));
  EXPECT_EQ(screen.recorder.clears, 3);  // the graphics screen once, then each drawing
  const auto lines = screen.LinesSinceClear();
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 25), TeachingScreen("NEW"));
  EXPECT_EQ(lines[25], "Sound codes? Ab0");
  EXPECT_EQ(TaughtFile(), kStartWords + "new\r\nAb0\r\n");
}

TEST_F(TeachingTest, AnswersOtherThanYAndNSaveNothingButSayDone) {
  for (const std::string answer : {"yes", "", "x"}) {
    screen.keys.TypeLine("ab");
    screen.keys.TypeLine(answer);
    speech.TeachWord("new");
    const auto lines = screen.LinesSinceClear();
    ASSERT_EQ(lines.size(), 28u);
    EXPECT_EQ(lines[26], "was this correct ''new''?  (Y/N)? " + answer);
    EXPECT_EQ(lines[27], "ADDING TO FILE DONE!") << answer;
    EXPECT_EQ(TaughtFile(), kStartWords) << answer;
    EXPECT_EQ(speech.FindWord("NEW"), std::nullopt);
  }
}

// A code with no sound file (a typing slip, a letter that is no code, a character no file
// name may hold) is said so and the codes are asked again: nothing is played or created.
// Codes after a blank are never played, so they are not looked at.
TEST_F(TeachingTest, ACodeWithoutASoundFileIsRefusedAndAskedAgain) {
  for (const std::string typo : {"wqd", "x", "a*", "b\"", "D"}) {
    SCOPED_TRACE(typo);
    UseWords(kStartWords);
    player.names.clear();
    screen.keys.TypeLine(typo);
    screen.keys.TypeLine("wrd q");
    speech.TeachWord("new");
    EXPECT_EQ(player.names, (Names{"w.wav", "r.wav", "d.wav"}));
    const auto lines = screen.LinesSinceClear();
    const char refused = *std::ranges::find_if(typo, [](char c) {
      return std::string_view(kSoundCodes).find(c) == std::string_view::npos;
    });
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 25, lines.end()),
              (std::vector<std::string>{"Sound codes? " + typo,
                                        std::string("There is no sound code ") + refused,
                                        "Sound codes? wrd q"}));
    EXPECT_EQ(TaughtFile(), kStartWords);
    EXPECT_FALSE(dos.File("c:\\compiler\\" + SoundFileName(refused)));
  }
}

TEST_F(TeachingTest, BlankAmongTheCodesEndsTheDialogueAtOnce) {
  screen.keys.TypeLine("ab cd");
  screen.keys.TypeLine("Y");  // never asked for
  speech.TeachWord("new");
  EXPECT_EQ(player.names, (Names{"a.wav", "b.wav"}));
  EXPECT_EQ(screen.Rows()[25], "Sound codes? ab cd");
  EXPECT_EQ(screen.Rows()[26], "");
  EXPECT_FALSE(screen.keys.empty());
  EXPECT_EQ(TaughtFile(), kStartWords);
}

TEST_F(TeachingTest, EmptyCodesConfirmedAreSavedAndSpeakNothing) {
  screen.keys.TypeLine("");
  screen.keys.TypeLine("Y");
  EXPECT_EQ(Spoken("hush"), Names{"c0.wav"});
  EXPECT_EQ(TaughtFile(), kStartWords + "hush\r\n\r\n");
  EXPECT_EQ(Spoken("hush"), Names{"c0.wav"});
  EXPECT_TRUE(screen.keys.empty());
}

// Written plainly, a comma would split the word into two fields and shift every later
// pair, so that the next reload fails with error 62; such a word is written in quotes.
TEST_F(TeachingTest, WordWithACommaIsWrittenSoThatItReadsBack) {
  for (const std::string word : {"well,", "why,not"}) {
    screen.keys.TypeLine("wl");
    screen.keys.TypeLine("Y");
    speech.TeachWord(word);
    const WordList taught = LoadWordList(dos, std::string(kTaughtWordsPath));
    EXPECT_EQ(taught.Codes(taught.FindWord(UpperCase(word)).value()), "wl");
  }
  EXPECT_EQ(TaughtFile(), kStartWords + "\"well,\"\r\nwl\r\n\"why,not\"\r\nwl\r\n");
  EXPECT_EQ(speech.FindWord("HELLO"), 2);
}

// A lone double quote at the start would open a quoted field that runs on through the
// rest of the file; such a word cannot be written in any form, so nothing is stored.
TEST_F(TeachingTest, WordThatCannotReadBackIsNotStored) {
  for (const std::string word : {"\"hello", "\"hi,", "say\"so,"}) {
    screen.keys.TypeLine("h");
    screen.keys.TypeLine("Y");
    speech.TeachWord(word);
    const auto lines = screen.LinesSinceClear();
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{
                  "Teaching the program a new word...",
                  "This word cannot be written to the word list file: it holds a double quote.",
                  "ADDING TO FILE DONE!"}))
        << word;
  }
  EXPECT_EQ(TaughtFile(), kStartWords);
  EXPECT_EQ(speech.FindWord("HELLO"), 2);
}

TEST_F(TeachingTest, ReloadTakesTheTaughtWordsFileInPlaceOfTheStartUpList) {
  dos.SetFile(std::string(kTaughtWordsPath), WordsFile({{"[LONGPAUSE]", "0"}}));
  screen.keys.TypeLine("n");
  screen.keys.TypeLine("Y");
  speech.TeachWord("new");
  EXPECT_EQ(speech.FindWord("NEW"), 2);
  EXPECT_EQ(speech.FindWord("HELLO"), std::nullopt);
}

TEST_F(TeachingTest, MissingTaughtWordsFolderFailsAfterTheFirstLine) {
  MemoryDos bare;  // c:\compiler without SPKFILES
  bare.SetFile("c:\\compiler\\Words.dat", kStartWords);
  bare.SetFile("c:\\compiler\\n.wav", "");
  bare.ChangeDirectory("c:\\compiler");
  Speech voice(screen.console, bare, player);
  voice.LoadWordList("Words.dat");
  screen.keys.TypeLine("n");
  screen.keys.TypeLine("Y");
  try {
    voice.TeachWord("new");
    ADD_FAILURE() << "no error";
  } catch (const DosError& e) {
    EXPECT_EQ(e.number(), 76);
  }
  EXPECT_EQ(screen.Rows()[27], "Teaching the program a new word...");
  EXPECT_EQ(voice.FindWord("HELLO"), 2);
}

TEST_F(TeachingTest, MissingStartUpListIsFileNotFound) {
  MemoryDos empty;
  empty.AddFolder("c:\\compiler");
  empty.ChangeDirectory("c:\\compiler");
  Speech voice(screen.console, empty, player);
  try {
    voice.LoadWordList("Words.dat");
    ADD_FAILURE() << "no error";
  } catch (const DosError& e) {
    EXPECT_EQ(e.number(), 53);
  }
}

}  // namespace
}  // namespace votri::testing
