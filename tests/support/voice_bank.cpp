#include "support/voice_bank.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "runtime/console.h"

namespace votri::testing {
namespace {

constexpr std::size_t kWaveHeaderSize = 44;
constexpr std::size_t kFieldWidth = 20;

const std::filesystem::path& BankFolder() {
  static const std::filesystem::path folder = std::filesystem::path(VOTRI_SOURCE_DIR) / "data/compiler";
  return folder;
}

std::uint32_t Field32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = at + 4; i-- > at;) value = value << 8 | static_cast<std::uint8_t>(bytes[i]);
  return value;
}

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Plain fields only: a quoted field would need the whole field reader.
std::vector<std::string> Fields(const std::string& text) {
  EXPECT_EQ(text.find('"'), std::string::npos) << "the voice bank holds a quoted field";
  std::vector<std::string> fields;
  std::string field;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (c == ',' || c == '\n') {
      fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  if (!field.empty()) fields.push_back(field);
  return fields;
}

}  // namespace


std::string SoundData(const std::vector<std::string>& names) {
  std::string data;
  for (const std::string& name : names) data += FileBytes(BankFolder() / name).substr(kWaveHeaderSize);
  return data;
}

::testing::AssertionResult SameSound(const std::string& heard, const std::string& expected) {
  if (heard == expected) return ::testing::AssertionSuccess();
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
  EXPECT_EQ(kWaveHeaderSize + length + length % 2, wave.size());
  return wave.substr(kWaveHeaderSize, length);
}

VoiceBank::VoiceBank() {
  const std::vector<std::string> fields = Fields(FileBytes(BankFolder() / "Words.dat"));
  EXPECT_EQ(fields.size() % 2, 0u) << "the last word of the voice bank has no codes";
  for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
    const std::string word = Trimmed(Trimmed(UpperCase(fields[i])).substr(0, kFieldWidth));
    if (word == "END OF LIST") break;
    std::string codes = Trimmed(fields[i + 1]).substr(0, kFieldWidth);
    codes = codes.substr(0, codes.find(' '));
    codes_.try_emplace(word, codes);
  }
}

void VoiceBank::AppendWord(const std::string& word, std::vector<std::string>& names) const {
  const auto entry = codes_.find(word);
  if (entry == codes_.end()) {
    ADD_FAILURE() << "the voice bank has no word " << word;
    return;
  }
  for (char code : entry->second) {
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
