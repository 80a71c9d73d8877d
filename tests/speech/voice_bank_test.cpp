// The installed voice bank: every phrase of the program is spoken from the word list
// without a teaching dialogue, every code names a playable sound file, and the two copies
// of the list agree.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/console.h"
#include "runtime/text_case.h"
#include "host/dos/drive.h"
#include "sound/wave_header.h"
#include "speech/speech.h"
#include "speech/word_list.h"
#include "support/console_fixture.h"
#include "support/memory_dos.h"
#include "support/recording_wave_player.h"
#include "support/temp_drive.h"
#include "support/files.h"

namespace votri::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kBank = fs::path(VOTRI_SOURCE_DIR) / "data" / "compiler";
const fs::path kPhrases = fs::path(VOTRI_SOURCE_DIR) / "tools" / "voice_phrases.txt";


// The phrases as the program passes them to its speech; # lines are comments.
std::vector<std::string> Phrases() {
  std::ifstream in(kPhrases, std::ios::binary);
  std::vector<std::string> phrases;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') phrases.push_back(line);
  return phrases;
}

// The bank's sound files by name.
std::set<std::string> SoundFiles() {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(kBank))
    if (entry.path().extension() == ".wav") names.insert(entry.path().filename().string());
  return names;
}

// A copy of the bank as drive C's c:\compiler, with its list loaded as start-up loads
// it; made once, as the list is large.
struct InstalledVoice {
  InstalledVoice() {
    fs::copy(kBank, drive.root() / "compiler", fs::copy_options::recursive);
    dos.ChangeDirectory("c:\\compiler");
    speech.LoadWordList("Words.dat");
    list = LoadWordList(dos, "Words.dat");
  }
  std::vector<std::string> Spoken(std::string phrase) { return player.While(speech, phrase); }

  TempDrive drive;
  Drive dos{drive.root()};
  ConsoleFixture screen;
  RecordingWavePlayer player;
  Speech speech{screen.console, dos, player};
  // The same list, read on its own once the bank is there.
  WordList list;
};

class VoiceBankTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { voice = new InstalledVoice; }
  static void TearDownTestSuite() {
    delete voice;
    voice = nullptr;
  }
  static InstalledVoice* voice;
  const Speech& speech = voice->speech;
};

InstalledVoice* VoiceBankTest::voice = nullptr;

TEST_F(VoiceBankTest, BothCopiesOfTheListAreTheSameAndHoldTheGeneralVocabulary) {
  // Not EXPECT_EQ: a difference report of two 2 MB texts would not end.
  EXPECT_TRUE(FileBytes(kBank / "Words.dat") == FileBytes(kBank / "SPKFILES" / "Words.dat"))
      << "the two copies of Words.dat differ";
  EXPECT_GT(voice->list.entries(), 100000);
  for (const char* word : {"HELLO", "KITCHEN", "WEATHER", "ZEBRA", "YESTERDAY'S"})
    EXPECT_TRUE(speech.FindWord(word)) << word;
}

TEST_F(VoiceBankTest, EveryPhraseIsSpokenWithoutTeaching) {
  const std::vector<std::string> phrases = Phrases();
  ASSERT_GT(phrases.size(), 80u);
  const std::set<std::string> files = SoundFiles();
  for (const std::string& phrase : phrases) {
    std::istringstream words(UpperCase(phrase));
    bool known = true;
    for (std::string word; words >> word;)
      if (!speech.FindWord(word)) {
        ADD_FAILURE() << phrase << ": " << word << " is not in the list";
        known = false;
      }
    if (!known) continue;  // speaking it would start the teaching dialogue
    for (const std::string& name : voice->Spoken(phrase))
      EXPECT_TRUE(files.contains(name)) << phrase << ": " << name;
    EXPECT_TRUE(voice->screen.recorder.text.empty()) << phrase << " started teaching";
  }
}

TEST_F(VoiceBankTest, ThePauseIsARunOfPauseCodes) {
  const std::optional<int> pause = speech.FindWord(kPauseWord);
  ASSERT_TRUE(pause);
  const std::string codes(WordList::Trimmed(voice->list.Codes(*pause)));
  EXPECT_FALSE(codes.empty());
  EXPECT_EQ(codes.find_first_not_of('0'), std::string::npos) << codes;
}

TEST_F(VoiceBankTest, EveryCodeOfTheListNamesASoundFileOfTheBank) {
  const std::set<std::string> files = SoundFiles();
  const WordList& list = voice->list;
  std::set<char> codes;
  for (int record = 1; record <= list.entries(); ++record)
    for (char code : WordList::Trimmed(list.Codes(record))) codes.insert(code);
  for (char code : codes) EXPECT_TRUE(files.contains(SoundFileName(code))) << code;
  EXPECT_EQ(files.size(), 44u);
}

// Plain 44-byte header, 8-bit mono at 11025 per second, starting and ending at silence.
TEST(VoiceBankFilesTest, EverySoundIsAPlainWaveFileThatStartsAndEndsAtSilence) {
  for (const std::string& name : SoundFiles()) {
    const std::string bytes = FileBytes(kBank / name);
    MemoryDos dos;
    dos.SetFile(name, bytes);
    const WaveHeader header = ReadWaveHeader(dos, name);
    EXPECT_TRUE(header.valid) << name;
    EXPECT_EQ(header.dataStart, 44) << name;
    EXPECT_EQ(header.dataLength, static_cast<std::int32_t>(bytes.size()) - 44) << name;
    EXPECT_EQ(header.channels, 1) << name;
    EXPECT_EQ(header.sampleRate, 11025) << name;
    ASSERT_GT(bytes.size(), 44u) << name;
    EXPECT_EQ(static_cast<unsigned char>(bytes[44]), 128) << name;
    EXPECT_EQ(static_cast<unsigned char>(bytes.back()), 128) << name;
  }
}

}  // namespace
}  // namespace votri::testing
