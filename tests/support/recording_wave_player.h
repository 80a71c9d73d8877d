#pragma once
// A wave player that only writes down the names of the sound files it is asked to play.
#include <string>
#include <vector>

#include "sound/wave_player.h"
#include "speech/speaker.h"

namespace votri::testing {

class RecordingWavePlayer : public WavePlayer {
 public:
  void PlayWave(const std::string& name) override { names.push_back(name); }
  std::vector<std::string> names;

  // The names played while the voice speaks the phrase.
  std::vector<std::string> While(Speaker& voice, std::string phrase) {
    names.clear();
    voice.Speak(phrase);
    return names;
  }
};

}  // namespace votri::testing
