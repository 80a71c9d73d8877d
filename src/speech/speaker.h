#pragma once
// The program's voice as its callers see it.
#include <string_view>

namespace votri {

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Speaks the phrase word by word, upper-cased.
  virtual void Speak(std::string_view phrase) = 0;
};

}  // namespace votri
