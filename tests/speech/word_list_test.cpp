// Loading Words.dat and looking words up.
#include "speech/word_list.h"

#include <random>
#include <string>

#include <gtest/gtest.h>

#include "runtime/program_exit.h"
#include "runtime/text_case.h"
#include "support/memory_dos.h"
#include "speech_fixture.h"

namespace votri::testing {
namespace {

const std::string kPath = "c:\\compiler\\Words.dat";

WordList Load(MemoryDos& dos, const std::string& file) {
  dos.SetFile(kPath, file);
  return LoadWordList(dos, kPath);
}

// The lookup as a plain scan from record 1 to the first END OF LIST word.
std::optional<int> ScanFor(const WordList& list, std::string_view word) {
  for (int i = 1;; ++i) {
    const std::string_view t = WordList::Trimmed(list.Word(i));
    if (t == kEndOfList) return std::nullopt;
    if (t == WordList::Trimmed(word)) return i;
  }
}

TEST(WordListTest, EmptyFileHoldsOnlyTheEndRecord) {
  MemoryDos dos;
  const WordList list = Load(dos, "");
  EXPECT_EQ(list.entries(), 0);
  EXPECT_EQ(list.Word(1), "END OF LIST");
  EXPECT_EQ(list.Codes(1), "END OF LIST");
  EXPECT_EQ(list.FindWord("HELLO"), std::nullopt);
  EXPECT_EQ(list.FindWord(""), std::nullopt);
  EXPECT_FALSE(dos.IsOpen(1));
  EXPECT_EQ(WordList().FindWord(""), std::nullopt);
}

TEST(WordListTest, FieldsAreTrimmedUpperCasedAndFittedToTwentyCharacters) {
  MemoryDos dos;
  const WordList list = Load(dos, WordsFile({{"hello", "hElo"},
                                             {"  Spaced  Word  ", "  x Y  "},
                                             {std::string(20, 't'), "a"},
                                             {std::string(21, 'u'), "b"},
                                             {"long", "abcdefghijklmnopqrstuvwxyz"},
                                             {"QUOTE", "END OF LIST"}}) +
                                       "one, line\r\n\"  a,b \",\" q \"\r\n");
  ASSERT_EQ(list.entries(), 8);
  EXPECT_EQ(list.Word(1), "HELLO");
  EXPECT_EQ(list.Codes(1), "hElo");
  EXPECT_EQ(list.Word(2), "SPACED  WORD");
  EXPECT_EQ(list.Codes(2), "x Y");
  EXPECT_EQ(list.Word(4), std::string(20, 'U'));
  EXPECT_EQ(list.Codes(5), "abcdefghijklmnopqrst");
  EXPECT_EQ(list.Codes(7), "line");
  EXPECT_EQ(list.Word(8), "A,B");
  EXPECT_EQ(list.Codes(8), "q");
  EXPECT_EQ(list.Word(9), "END OF LIST");

  const struct {
    std::string word;
    std::optional<int> record;
  } cases[] = {
      {"HELLO", 1},
      {"  HELLO  ", 1},
      {"hello", std::nullopt},  // callers upper-case; the lookup itself is exact
      {"SPACED  WORD", 2},
      {"SPACED WORD", std::nullopt},
      {std::string(20, 'T'), 3},
      {std::string(20, 'T') + "T", std::nullopt},
      {std::string(21, 'U'), std::nullopt},
      {std::string(20, 'U'), 4},
      {"QUOTE", 6},  // codes of END OF LIST do not end the list
      {"ONE", 7},
      {"A,B", 8},
      {"END OF LIST", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(list.FindWord(c.word), c.record) << c.word;
}

TEST(WordListTest, CommaInsideAnUnquotedFieldShiftsTheLaterPairs) {
  MemoryDos dos;
  const WordList list = Load(dos, "bad,word\r\nab\r\nnext\r\ncd\r\nlast\r\n");
  EXPECT_EQ(list.FindWord("BAD"), 1);
  EXPECT_EQ(list.Codes(1), "word");
  EXPECT_EQ(list.FindWord("AB"), 2);
  EXPECT_EQ(list.Codes(2), "next");
  EXPECT_EQ(list.FindWord("CD"), 3);
  EXPECT_EQ(list.FindWord("NEXT"), std::nullopt);
}

TEST(WordListTest, EndOfListEntryInAnyCaseHidesItselfAndTheRest) {
  MemoryDos dos;
  const WordList list =
      Load(dos, WordsFile({{"before", "a"}, {"eNd oF lIsT", "b"}, {"after", "c"}}));
  EXPECT_EQ(list.FindWord("BEFORE"), 1);
  EXPECT_EQ(list.FindWord("AFTER"), std::nullopt);
  EXPECT_EQ(list.FindWord("END OF LIST"), std::nullopt);
}

TEST(WordListTest, DuplicateWordFindsTheFirstEntry) {
  MemoryDos dos;
  const WordList list = Load(dos, WordsFile({{"dup", "a"}, {"other", "b"}, {" DUP ", "c"}}));
  EXPECT_EQ(list.FindWord("DUP"), 1);
}

TEST(WordListTest, FileEndingAfterAWordFailsWithInputPastEnd) {
  for (const std::string& file : {std::string("hello\r\nab\r\nlonely\r\n"),
                                 std::string("hello\r\nab\r\n\r\n"), std::string("lonely")}) {
    MemoryDos dos;
    dos.SetFile(kPath, file);
    try {
      LoadWordList(dos, kPath);
      ADD_FAILURE() << "no error for " << file;
    } catch (const DosError& e) {
      EXPECT_EQ(e.number(), 62) << file;
    }
  }
}

TEST(WordListTest, MissingFileOrDirectoryFailsOnOpen) {
  MemoryDos dos;
  dos.AddFolder("c:\\compiler");
  const struct {
    std::string path;
    int error;
  } cases[] = {{"c:\\compiler\\Words.dat", 53}, {"c:\\compiler\\SPKFILES\\Words.dat", 76}};
  for (const auto& c : cases) {
    try {
      LoadWordList(dos, c.path);
      ADD_FAILURE() << "no error for " << c.path;
    } catch (const DosError& e) {
      EXPECT_EQ(e.number(), c.error) << c.path;
    }
    EXPECT_FALSE(dos.IsOpen(1));
  }
}

TEST(WordListTest, ListLongerThanNineHundredNinetyNineEntriesGrows) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (int i = 1; i <= 1500; ++i)
    entries.emplace_back(std::string("W").append(std::to_string(i)), "ab");
  MemoryDos dos;
  const WordList list = Load(dos, WordsFile(entries));
  EXPECT_EQ(list.entries(), 1500);
  EXPECT_EQ(list.FindWord("W1"), 1);
  EXPECT_EQ(list.FindWord("W999"), 999);
  EXPECT_EQ(list.FindWord("W1000"), 1000);
  EXPECT_EQ(list.FindWord("W1500"), 1500);
  EXPECT_EQ(list.Word(1501), "END OF LIST");
}

// A file that tells no length: the records' room, planned from the length, grows as they
// come in.
class NoLengthDos : public MemoryDos {
 public:
  std::int64_t Length(int) override { return 0; }
};

// Records of every length, their room planned from the file's length or grown as they
// come: each is read back and found as it was stored, and there is no record past the
// end record.
TEST(WordListTest, EveryRecordOfALongListReadsBackAndIsFound) {
  constexpr int kCount = 6000;
  const auto word = [](int i) { return std::to_string(i) + std::string(i % 20, 'w'); };
  const auto codes = [](int i) { return std::string(i % 21, 'c'); };
  std::vector<std::pair<std::string, std::string>> entries;
  for (int i = 1; i <= kCount; ++i) entries.emplace_back(word(i), codes(i));
  MemoryDos withLength;
  NoLengthDos withoutLength;
  for (MemoryDos* dos : {&withLength, static_cast<MemoryDos*>(&withoutLength)}) {
    const WordList list = Load(*dos, WordsFile(entries));
    ASSERT_EQ(list.entries(), kCount);
    for (int i = 1; i <= kCount; ++i) {
      const std::string upper = UpperCase(word(i));
      ASSERT_EQ(list.Word(i), upper.substr(0, kFieldWidth)) << i;
      ASSERT_EQ(list.Codes(i), codes(i)) << i;
      ASSERT_EQ(list.FindWord(upper), upper.size() <= kFieldWidth ? std::optional(i) : std::nullopt)
          << i;
    }
    EXPECT_EQ(list.Word(kCount + 1), "END OF LIST");
    EXPECT_THROW(list.Word(kCount + 2), ProgramFault);
    EXPECT_THROW(list.Codes(0), ProgramFault);
  }
}

// Random lists with repeated words, blanks and END OF LIST entries: the index must give
// the scan's answer for every word in the file and for words that are not.
TEST(WordListTest, IndexAgreesWithTheScan) {
  std::mt19937 random(7);
  const std::vector<std::string> pool = {"a", "B", " c ", "d d", "end of list", "E",
                                         std::string(22, 'f'), std::string(20, 'F'), ""};
  for (int round = 0; round < 200; ++round) {
    std::vector<std::pair<std::string, std::string>> entries;
    const int count = static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) entries.emplace_back(pool[random() % pool.size()], "x");
    MemoryDos dos;
    const WordList list = Load(dos, WordsFile(entries));
    for (const std::string& word : pool) {
      const std::string upper = UpperCase(word);
      EXPECT_EQ(list.FindWord(upper), ScanFor(list, upper)) << "round " << round << ": " << word;
    }
  }
}

// A large list (over a megabyte) is indexed on a thread of its own. Each word is found at its first record (every word is there twice)
// with its codes, and none after the END OF LIST entry near the end.
TEST(WordListTest, LargeListIndexedMeanwhileFindsTheFirstRecordOfEachWord) {
  constexpr int kWords = 30000;
  std::vector<std::pair<std::string, std::string>> entries;
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < kWords; ++i)
      entries.emplace_back("w" + std::to_string(i), std::to_string(pass) + "abcdefghijklm");
  entries.insert(entries.end() - 10, {"End of List", "x"});
  MemoryDos dos;
  const WordList list = Load(dos, WordsFile(entries));
  for (int i = 0; i < kWords; ++i) {
    ASSERT_EQ(list.FindWord("W" + std::to_string(i)), i + 1) << i;
    ASSERT_EQ(list.Codes(i + 1), "0abcdefghijklm") << i;
  }
  EXPECT_EQ(list.FindWord("END OF LIST"), std::nullopt);
  EXPECT_EQ(list.FindWord("W" + std::to_string(kWords)), std::nullopt);
}

// A list replaced or dropped while its index is still being made: the index stops before
// the records it reads go.
TEST(WordListTest, ListDroppedWhileIndexedLeavesNothingBehind) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (int i = 0; i < 50000; ++i) entries.emplace_back("w" + std::to_string(i), "c");
  MemoryDos dos;
  WordList list = Load(dos, WordsFile(entries));
  list = Load(dos, WordsFile(entries));
  EXPECT_EQ(list.FindWord("W49999"), 50000);
  for (int i = 0; i < 3; ++i) Load(dos, WordsFile(entries));
}

TEST_F(SpeechTest, ReloadReplacesTheWholeList) {
  UseWords(WordsFile({{"first", "a"}, {"second", "b"}}));
  dos.SetFile("c:\\compiler\\other.dat", WordsFile({{"third", "c"}}));
  speech.LoadWordList("other.dat");
  EXPECT_EQ(speech.FindWord("FIRST"), std::nullopt);
  EXPECT_EQ(speech.FindWord("THIRD"), 1);
}

// A load that fails part-way leaves the list it would have replaced as it was.
TEST_F(SpeechTest, FailedReloadKeepsThePreviousList) {
  UseWords(WordsFile({{"first", "a"}, {"second", "b"}}));
  dos.SetFile("c:\\compiler\\broken.dat", "third\r\nc\r\nfourth\r\n");
  EXPECT_THROW(speech.LoadWordList("broken.dat"), DosError);
  EXPECT_EQ(speech.FindWord("SECOND"), 2);
  EXPECT_EQ(speech.FindWord("THIRD"), std::nullopt);
}

}  // namespace
}  // namespace votri::testing

namespace votri::testing {
namespace {

// A list loaded for some words only finds each of them with the codes the whole list
// gives, the first entry of a word, none after END OF LIST, and finds no other word.
TEST(WordListTest, ALoadForSomeWordsFindsThemAsTheWholeList) {
  MemoryDos dos;
  const std::string file =
      "HI,hI\r\n"
      " there ,Ter\r\n"
      "OTHER,UTar\r\n"
      "hi,hE\r\n"
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ,abc\r\n"
      "END OF LIST,x\r\n"
      "LATE,l2t\r\n";
  const WordList whole = Load(dos, file);
  const WordList some = LoadWordList(
      dos, kPath, WordSet{"HI", "THERE", "LATE", "ABCDEFGHIJKLMNOPQRST", "MISSING"});
  for (const char* word : {"HI", "THERE", "LATE", "ABCDEFGHIJKLMNOPQRST", "MISSING"}) {
    const auto inWhole = whole.FindWord(word);
    const auto inSome = some.FindWord(word);
    ASSERT_EQ(inWhole.has_value(), inSome.has_value()) << word;
    if (inWhole) {
      EXPECT_EQ(whole.Codes(*inWhole), some.Codes(*inSome)) << word;
    }
  }
  EXPECT_EQ(some.Codes(*some.FindWord("HI")), "hI");
  EXPECT_EQ(some.FindWord("OTHER"), std::nullopt);
  EXPECT_EQ(some.entries(), 6);  // HI, THERE, hi, the cut word, END OF LIST, LATE
}

// The same for words that a quick look at their fields could mistake: written in another
// case, or with blanks around them; alike in their first eight bytes or in all but bit 5
// of a byte that is no letter; as long as a field or longer, cut to it.
TEST(WordListTest, ALoadForSomeWordsFindsEachAsTheWholeListDoes) {
  MemoryDos dos;
  const std::string file =
      "internationale,low1\r\n"
      "INTERNATIONAL,up1\r\n"
      "international,low2\r\n"
      "  WeAtHeR  ,mixed\r\n"
      "WEATHER,up2\r\n"
      "A`B,grave\r\n"
      "A@B,at\r\n"
      "[longpause],0\r\n"
      "abcdefghijklmnopqrstuvwxyz,cut\r\n"
      "Q,q\r\n";
  const WordList whole = Load(dos, file);
  const std::vector<std::string> words = {
      "INTERNATIONAL", "INTERNATIONALE", "WEATHER", "A@B", "A`B",
      "[LONGPAUSE]",   "ABCDEFGHIJKLMNOPQRST",       "Q",   "INTERNATIONA", "WEATHERS"};
  const WordList some = LoadWordList(dos, kPath, WordSet(words.begin(), words.end()));
  for (const std::string& word : words) {
    const auto inWhole = whole.FindWord(word);
    const auto inSome = some.FindWord(word);
    ASSERT_EQ(inWhole.has_value(), inSome.has_value()) << word;
    if (inWhole) {
      EXPECT_EQ(whole.Codes(*inWhole), some.Codes(*inSome)) << word;
    }
  }
  EXPECT_EQ(some.Codes(*some.FindWord("INTERNATIONAL")), "up1");
  EXPECT_EQ(some.Codes(*some.FindWord("WEATHER")), "mixed");
  EXPECT_EQ(some.Codes(*some.FindWord("A`B")), "grave");
  EXPECT_EQ(some.FindWord("INTERNATIONA"), std::nullopt);
}

}  // namespace
}  // namespace votri::testing
