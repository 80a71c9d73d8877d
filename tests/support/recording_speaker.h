#pragma once
// A voice that only writes down the phrases it is given, in order, and upper-cases the
// caller's text as the real one does.
#include <string>
#include <vector>

#include "runtime/console.h"
#include "speech/speaker.h"

namespace votri::testing {

class RecordingSpeaker : public Speaker {
 public:
  void Speak(std::string& phrase) override {
    phrase = UpperCase(phrase);
    phrases.push_back(phrase);
  }
  std::vector<std::string> phrases;
};

}  // namespace votri::testing
