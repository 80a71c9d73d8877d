/*
 * Works out the sound bytes a spoken phrase should give and reads those a run captured, so that a
 * test can compare the two. SoundFiles looks each word up in the loaded word list and turns its
 * codes into file names, SoundData joins the data of such files, CaptureData takes the same part
 * out of a capture, and SameSound compares them.
 */
#include "support/voice_bank.h"

#include <algorithm>
#include <sstream>

#include "host/dos/drive.h"
#include "runtime/text_case.h"

namespace votri::testing {
namespace {

constexpr std::size_t kWaveHeaderSize = 44;

const std::filesystem::path& BankFolder() {
  static const std::filesystem::path folder = std::filesystem::path(VOTRI_SOURCE_DIR) / "data/compiler";
  return folder;
}

std::uint32_t Field32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  // Takes the highest byte first, from at + 3 down to at: bytes 44, 1, 0, 0 give 256 + 44 = 300.
  // The cast keeps bytes from 128 up from turning negative.
  for (std::size_t i = at + 4; i-- > at;) value = value << 8 | static_cast<std::uint8_t>(bytes[i]);
  return value;
}

// The folder above data/compiler stands for drive C:.
WordList LoadBank() {
  Drive drive(BankFolder().parent_path());
  return LoadWordList(drive, "c:\\compiler\\Words.dat");
}

}  // namespace

std::string SoundData(const std::vector<std::string>& names) {
  std::string data;
  for (const std::string& name : names) data += FileBytes(BankFolder() / name).substr(kWaveHeaderSize);
  return data;
}

::testing::AssertionResult SameSound(const std::string& heard, const std::string& expected) {
  if (heard == expected) return ::testing::AssertionSuccess();
  // When one sound is the start of the other, this is the shorter one's length.
  const auto parted = std::ranges::mismatch(heard, expected).in1 - heard.begin();
  return ::testing::AssertionFailure() << heard.size() << " bytes heard, " << expected.size()
                                       << " expected, parting at byte " << parted;
}

std::string CaptureData(const std::filesystem::path& path) {
  const std::string wave = FileBytes(path);
  if (wave.size() < kWaveHeaderSize) {
    ADD_FAILURE() << "the capture is shorter than its header";
    return {};
  }
  EXPECT_EQ(wave.substr(0, 4), "RIFF");
  EXPECT_EQ(wave.substr(36, 4), "data");
  const std::uint32_t length = Field32(wave, 40);
  EXPECT_EQ(Field32(wave, 4) + 8, wave.size());
  // An odd data length is followed by one pad byte outside the count: 101 bytes make a file of 44
  // + 101 + 1 = 146.
  EXPECT_EQ(kWaveHeaderSize + length + length % 2, wave.size());
  return wave.substr(kWaveHeaderSize, length);
}

VoiceBank::VoiceBank() : words_(LoadBank()) {}

// The codes up to the first blank, as the program plays them.
void VoiceBank::AppendWord(const std::string& word, std::vector<std::string>& names) const {
  const std::optional<int> record = words_.FindWord(word);
  if (!record) {
    ADD_FAILURE() << "the voice bank has no word " << word;
    return;
  }
  const std::string_view codes = words_.Codes(*record);
  for (char code : codes.substr(0, codes.find(' '))) {
    // Code a gives a.wav, while A gives cA.wav and 2 gives c2.wav, so codes that differ only in
    // case get names that differ by more.
    const bool lower = code >= 'a' && code <= 'z';
    names.push_back((lower ? "" : "c") + std::string(1, code) + ".wav");
  }
}

std::vector<std::string> VoiceBank::SoundFiles(std::string_view phrase) const {
  std::vector<std::string> names;
  std::istringstream words{UpperCase(phrase)};
  for (std::string word; words >> word;) {
    AppendWord(word, names);
    AppendWord("[LONGPAUSE]", names);
  }
  return names;
}

}  // namespace votri::testing
