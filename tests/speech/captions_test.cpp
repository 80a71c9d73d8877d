// What the speech tells the captions: each phrase, and each word as the phrase gives it,
// just before its first sound; keys taken at prompts.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/captions.h"
#include "runtime/console.h"

#include "speech_fixture.h"

namespace votri::testing {
namespace {

// Writes down what it is told, each word with the number of sound files played before it.
class RecordingCaptions : public Captions {
 public:
  explicit RecordingCaptions(const RecordingWavePlayer& player) : player_(player) {}
  void PhraseBegins() override { told.push_back("begin"); }
  void WordBegins(std::string_view word) override {
    told.push_back(std::string(word) + "@" + std::to_string(player_.names.size()));
  }
  void PhraseEnds() override { told.push_back("end"); }
  void KeyTaken() override { told.push_back("key"); }
  std::vector<std::string> told;

 private:
  const RecordingWavePlayer& player_;
};

class CaptionsTest : public SpeechTest {
 protected:
  void SetUp() override {
    dos.SetFile("c:\\compiler\\Words.dat",
                WordsFile({{"[LONGPAUSE]", "0"}, {"hello", "hElo"}, {"there", "Ter"}}));
    dos.SetFile(std::string(kTaughtWordsPath), "");
    AddSoundFiles();
    dos.ChangeDirectory("c:\\compiler");
    voice.LoadWordList("Words.dat");
  }
  std::vector<std::string> CaptionsOf(const std::string& phrase) {
    captions.told.clear();
    player.names.clear();
    voice.Speak(phrase);
    return captions.told;
  }

  RecordingCaptions captions{player};
  Console console{screen.screen, screen.keys, &captions};
  Speech voice{console, dos, player};
};

using Told = std::vector<std::string>;

// hello is 4 sounds and the pause 1: "there" comes after 5, before its own first sound.
TEST_F(CaptionsTest, EachWordAsGivenBeforeItsFirstSound) {
  const struct {
    std::string phrase;
    Told told;
  } cases[] = {
      {"Hello there", {"begin", "Hello@0", "there@5", "end"}},
      {"hello   THERE  ", {"begin", "hello@0", "THERE@5", "end"}},
      {"", {"begin", "end"}},
      {"   ", {"begin", "end"}},
  };
  for (const auto& c : cases) EXPECT_EQ(CaptionsOf(c.phrase), c.told) << '"' << c.phrase << '"';
}

// The unknown word is told as typed before the dialogue that teaches it; the keys the
// dialogue takes are told too, inside the phrase.
TEST_F(CaptionsTest, AWordToTeachIsToldAsTypedBeforeItsDialogue) {
  screen.keys.TypeLine("wrd");
  screen.keys.TypeLine("X");  // neither Y nor N: nothing is saved
  const Told told = CaptionsOf("hello WoRd");
  ASSERT_GE(told.size(), 4u);
  EXPECT_EQ(Told(told.begin(), told.begin() + 3), (Told{"begin", "hello@0", "WoRd@5"}));
  EXPECT_EQ(told.back(), "end");
  EXPECT_NE(std::find(told.begin(), told.end(), "key"), told.end());
}

// A break while a word plays still ends the phrase.
TEST_F(CaptionsTest, APhraseGivenUpStillEnds) {
  screen.keys.TypeLine("x");  // codes for the unknown word; then the input ends
  EXPECT_THROW(CaptionsOf("zzz"), InputEnded);
  EXPECT_EQ(captions.told.front(), "begin");
  EXPECT_EQ(captions.told.back(), "end");
}

TEST_F(CaptionsTest, PromptKeysAreTold) {
  screen.keys.Type("ab");
  console.WaitKey();
  console.PollKey();
  console.PollKey();  // none waiting
  EXPECT_EQ(captions.told, (Told{"key", "key"}));
}

}  // namespace
}  // namespace votri::testing
