#pragma once
// A voice that only writes down the phrases it is given, in order, upper-cased as the real
// one speaks them.
#include <string>
#include <vector>

#include "runtime/console.h"
#include "runtime/text_case.h"
#include "speech/speaker.h"

namespace votri::testing {

class RecordingSpeaker : public Speaker {
 public:
  void Speak(std::string_view phrase) override { phrases.push_back(UpperCase(phrase)); }
  std::vector<std::string> phrases;
};

}  // namespace votri::testing
