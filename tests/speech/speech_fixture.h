#pragma once
// The voice over a scripted console, an in-memory drive C: and a wave player that records
// the sound file names, with the start-up word list loaded from c:\compiler\Words.dat.
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "speech/speech.h"
#include "support/console_fixture.h"
#include "support/memory_dos.h"
#include "support/recording_wave_player.h"

namespace votri::testing {

// Words.dat in the program's own two-line form: word CR LF codes CR LF for each pair.
inline std::string WordsFile(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string text;
  for (const auto& [word, codes] : entries) text += word + "\r\n" + codes + "\r\n";
  return text;
}

// The codes that have a sound file in the voice bank.
inline constexpr const char* kSoundCodes = "aA123456789bcdeEfgGhiIjklmnNoOprsStTHuUvwWz0";

class SpeechTest : public ::testing::Test {
 protected:
  // Installs both copies of the list and loads the start-up one, as start-up does.
  void UseWords(const std::string& file) {
    AddSoundFiles();
    dos.SetFile("c:\\compiler\\Words.dat", file);
    dos.SetFile(std::string(kTaughtWordsPath), file);
    dos.ChangeDirectory("c:\\compiler");
    speech.LoadWordList("Words.dat");
  }
  // An empty sound file for every code, so that teaching takes the codes typed.
  void AddSoundFiles() {
    for (char code : std::string_view(kSoundCodes)) dos.SetFile("c:\\compiler\\" + SoundFileName(code), "");
  }
  std::vector<std::string> Spoken(std::string phrase) { return player.While(speech, phrase); }

  ConsoleFixture screen;
  MemoryDos dos;
  RecordingWavePlayer player;
  Speech speech{screen.console, dos, player};
};

}  // namespace votri::testing
