#pragma once
// The program's voice as its callers see it.
#include <string>

namespace votri {

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Speaks the phrase word by word; upper-cases the caller's own text first.
  virtual void Speak(std::string& phrase) = 0;
  // Speaks a copy, for fixed phrases.
  void Say(std::string phrase) { Speak(phrase); }
};

}  // namespace votri
