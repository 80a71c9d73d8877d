// Any text in the program's voice: listed words as a phrase speaks them, other words by the
// letter rules with no dialogue, and the pauses between words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "speech/letter_rules.h"
#include "speech/text_voice.h"
#include "speech_fixture.h"

namespace votri {
namespace {

using Names = std::vector<std::string>;

const Names kPause{"c0.wav"};

Names Repeated(const Names& names, int times) {
  Names out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), names.begin(), names.end());
  return out;
}

Names operator+(Names a, const Names& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Gives the expected files for a string of codes, so "hI0" stands for h.wav, cI.wav, c0.wav.
Names FilesOf(std::string_view codes) {
  Names names;
  for (char code : codes) names.push_back(SoundFileName(code));
  return names;
}

// The voice works on the fixture's own Speech, so a list loaded by UseWords in the test body is
// the one it looks words up in. Said clears the recorded names but not the voice, which carries a
// pending pause from one call to the next.
class TextVoiceTest : public testing::SpeechTest {
 protected:
  Names Said(std::string_view text) {
    player.names.clear();
    voice.Say(text);
    return player.names;
  }
  TextVoice voice{speech};
};

TEST_F(TextVoiceTest, ListedWordsSoundAsThePhraseOfTheSameWords) {
  UseWords(testing::WordsFile({{"HI", "hI"}, {"THERE", "Ter"}, {"[LONGPAUSE]", "0"}}));
  const Names phrase = Spoken("HI THERE");
  EXPECT_EQ(phrase, FilesOf("hI0Ter0"));
  EXPECT_EQ(Said("Hi   tHERE"), phrase);
}

TEST_F(TextVoiceTest, AnUnknownWordIsSpeltByTheRulesWithoutADialogue) {
  const std::string words = testing::WordsFile({{"[LONGPAUSE]", "0"}});
  UseWords(words);
  const std::string codes = SpellByRules("GLORBIX");
  // Without any codes the comparison below would be met by a pause alone.
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(Said("glorbix"), FilesOf(codes) + kPause);
  // An empty screen shows that no dialogue was drawn, and the unchanged file that the rules'
  // spelling was not stored as a taught word.
  EXPECT_EQ(screen.recorder.text, "");
  EXPECT_EQ(dos.File(std::string(kTaughtWordsPath)), words);
}

TEST_F(TextVoiceTest, ATaughtWordIsSpokenAsTaughtNotByTheRules) {
  UseWords(testing::WordsFile({{"[LONGPAUSE]", "0"}, {"GLORBIX", "zOrk"}}));
  // If the rules happened to give zOrk too, the test could not tell which source was used.
  ASSERT_NE(SpellByRules("GLORBIX"), "zOrk");
  EXPECT_EQ(Said("Glorbix"), FilesOf("zOrk0"));
}

// The extra pause words come on top of the one that follows each word, and only when another word
// comes: the "!" after c adds nothing to its own call. The line end then joins that waiting pause
// instead of adding to it, so b is preceded by one long pause, not two.
TEST_F(TextVoiceTest, PunctuationAndLineEndsAddPauseWordsBetweenWords) {
  UseWords(testing::WordsFile({{"A", "a"}, {"B", "b"}, {"C", "k"}, {"[LONGPAUSE]", "0"}}));
  const Names shortPause = Repeated(kPause, TextVoice::kShortPauseWords);
  const Names longPause = Repeated(kPause, TextVoice::kLongPauseWords);
  EXPECT_EQ(Said("a, b. c!"), FilesOf("a0") + shortPause + FilesOf("b0") + longPause +
                                  FilesOf("k0"));
  voice.EndLine();
  EXPECT_EQ(Said("b"), longPause + FilesOf("b0"));
}

// Speaking a phrase would teach the missing pause word; here it is simply left out, both after
// words and for the full stop.
TEST_F(TextVoiceTest, AListWithoutThePauseWordGivesNoPauseAndNoDialogue) {
  UseWords(testing::WordsFile({{"A", "a"}, {"B", "b"}}));
  EXPECT_EQ(Said("a. b"), FilesOf("ab"));
  EXPECT_EQ(screen.recorder.text, "");
}

}  // namespace
}  // namespace votri
