// Speaking phrases: cutting them into words and naming one sound file per sound code.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "speech_fixture.h"

namespace votri::testing {
namespace {

using Names = std::vector<std::string>;

class SpeakingTest : public SpeechTest {
 protected:
  // The list covers the odd shapes a phrase can meet: "faster." keeps its full stop as part of the
  // word, "silent" has no codes, "ab0" ends in the same code as the pause, "full" has twenty
  // codes, and "gap" has a blank among its codes.
  void SetUp() override {
    UseWords(WordsFile({{"[LONGPAUSE]", "0"},
                        {"hello", "hElo"},
                        {"there", "Ter"},
                        {"faster.", "fAst6"},
                        {"silent", ""},
                        {"ab0", "Ab0"},
                        {"full", "abcdefghijklmnopqrst"},
                        {"gap", "ab cd"}}));
  }
};

// DOS file names ignore case, so the codes a and A could not have a.wav and A.wav side by side;
// the added c keeps them apart. IsUpper asks only that no lower-case letter is present, which is
// why digits, marks and the empty string pass.
TEST(SoundFileNameTest, LowerCaseLettersStandAloneEverythingElseGetsC) {
  const struct {
    char code;
    const char* name;
  } cases[] = {{'a', "a.wav"}, {'z', "z.wav"}, {'A', "cA.wav"}, {'Z', "cZ.wav"},
               {'0', "c0.wav"}, {'9', "c9.wav"}, {'.', "c..wav"}, {'[', "c[.wav"}};
  for (const auto& c : cases) EXPECT_EQ(SoundFileName(c.code), c.name) << c.code;
  EXPECT_TRUE(IsUpper("ABC 1!"));
  EXPECT_TRUE(IsUpper(""));
  EXPECT_FALSE(IsUpper("aBC"));
}

// A word gives its own files and then those of [LONGPAUSE], even when it has no codes itself. Runs
// of blanks and trailing blanks add no further pause. In "gap" playing stops at the blank, so c
// and d are never heard, while "ab0" gives c0.wav twice: once for its own 0 and once for the
// pause.
TEST_F(SpeakingTest, EachWordIsPlayedAndFollowedByThePause) {
  const Names hello = {"h.wav", "cE.wav", "l.wav", "o.wav"};
  const Names there = {"cT.wav", "e.wav", "r.wav"};
  const Names pause = {"c0.wav"};
  auto join = [](std::initializer_list<Names> parts) {
    Names all;
    for (const Names& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  const struct {
    std::string phrase;
    Names names;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {"hello", join({hello, pause})},
      {"Hello   THERE  ", join({hello, pause, there, pause})},
      {"faster.", {"f.wav", "cA.wav", "s.wav", "t.wav", "c6.wav", "c0.wav"}},
      {"silent", pause},
      {"ab0", {"cA.wav", "b.wav", "c0.wav", "c0.wav"}},
      {"gap", {"a.wav", "b.wav", "c0.wav"}},
      {"full", {"a.wav", "b.wav", "c.wav", "d.wav", "e.wav", "f.wav", "g.wav",
                "h.wav", "i.wav", "j.wav", "k.wav", "l.wav", "m.wav", "n.wav",
                "o.wav", "p.wav", "q.wav", "r.wav", "s.wav", "t.wav", "c0.wav"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Spoken(c.phrase), c.names) << '"' << c.phrase << '"';
  // A failed look-up would have opened the teaching dialogue, which reads the keyboard.
  EXPECT_EQ(screen.keys.taken(), 0);  // nothing was taught
}

TEST_F(SpeakingTest, WordsAreLookedUpUpperCased) {
  EXPECT_EQ(Spoken("hello Hello"), Spoken("HELLO HELLO"));
}

// A word not in the list is taught under its lower-case name and not spoken; the pause
// after it is spoken as usual.
TEST_F(SpeakingTest, UnknownWordStartsTeachingInLowerCase) {
  // Keys are queued before speaking because the dialogue reads them while the phrase runs: first
  // the codes, then the answer to the Y/N question. The x is neither, so nothing is saved.
  screen.keys.TypeLine("ab");
  screen.keys.TypeLine("x");
  // Here a.wav and b.wav are the dialogue playing back the typed codes; the c0.wav after them is
  // the usual pause.
  EXPECT_EQ(Spoken("Xyzzy hello"),
            (Names{"a.wav", "b.wav", "c0.wav", "h.wav", "cE.wav", "l.wav", "o.wav", "c0.wav"}));
  const auto rows = screen.Rows();
  EXPECT_EQ(rows[1], "Input a list of sound codes for the word ''XYZZY''.");
  EXPECT_EQ(rows[26], "was this correct ''xyzzy''?  (Y/N)? x");
}

// Two leading blanks make one empty word, not two, so a single pause comes before hello. A phrase
// of blanks alone gives no word at all.
TEST_F(SpeakingTest, LeadingBlankTeachesTheEmptyWord) {
  screen.keys.TypeLine("");
  screen.keys.TypeLine("n");  // asked again after N
  screen.keys.TypeLine("");
  screen.keys.TypeLine("");  // empty answer: not saved
  EXPECT_EQ(Spoken("  hello"), (Names{"c0.wav", "h.wav", "cE.wav", "l.wav", "o.wav", "c0.wav"}));
  EXPECT_EQ(screen.Rows()[1], "Input a list of sound codes for the word ''''.");
  // All four lines were used, so the dialogue ran twice for the one empty word.
  EXPECT_TRUE(screen.keys.empty());
}

// The pause is looked up like any other word, so a list without it opens the dialogue after hello.
// Empty codes play nothing, which leaves h.wav alone.
TEST_F(SpeakingTest, MissingPauseWordIsTaughtAsLongpause) {
  UseWords(WordsFile({{"hello", "h"}}));
  screen.keys.TypeLine("");
  screen.keys.TypeLine("x");
  EXPECT_EQ(Spoken("hello"), Names{"h.wav"});
  EXPECT_EQ(screen.Rows()[26], "was this correct ''[longpause]''?  (Y/N)? x");
}

}  // namespace
}  // namespace votri::testing
