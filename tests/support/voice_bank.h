#pragma once
// The project's voice bank as the end-to-end runs hear it: the sound files a phrase is
// spoken with, their data bytes, and the data bytes of a capture the program wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "speech/word_list.h"
#include "support/files.h"

namespace votri::testing {

// The data bytes of sound files of data/compiler, each taken after its 44-byte header,
// one after the other.
std::string SoundData(const std::vector<std::string>& names);

// Equal sound data; otherwise the sizes and the first byte where they part.
::testing::AssertionResult SameSound(const std::string& heard, const std::string& expected);

// The data bytes of a capture written with --audio-out, after checking that its header
// was completed: the sizes in it agree with the file's.
std::string CaptureData(const std::filesystem::path& path);

// data/compiler/Words.dat, read by the program's own word-list reader.
class VoiceBank {
 public:
  VoiceBank();
  // The sound files of every word of the phrase, each word followed by [LONGPAUSE]; a
  // word the bank lacks is a test failure.
  std::vector<std::string> SoundFiles(std::string_view phrase) const;

 private:
  void AppendWord(const std::string& word, std::vector<std::string>& names) const;
  WordList words_;
};

}  // namespace votri::testing
