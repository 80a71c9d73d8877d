#pragma once
// A wave player that only writes down the names of the sound files it is asked to play.
#include <string>
#include <vector>

#include "sound/wave_player.h"

namespace votri::testing {

class RecordingWavePlayer : public WavePlayer {
 public:
  void PlayWave(const std::string& name) override { names.push_back(name); }
  std::vector<std::string> names;
};

}  // namespace votri::testing
