#pragma once
// The one way the program makes a sound: playing one sound file by name.
#include <string>

namespace votri {

class WavePlayer {
 public:
  virtual ~WavePlayer() = default;
  virtual void PlayWave(const std::string& name) = 0;
};

}  // namespace votri
