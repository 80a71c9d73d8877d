#pragma once
// Speech as one step of the flow: an error while a phrase is spoken (in word teaching,
// say) goes to the error trap, and after a file error the caller goes on with its next
// step, the rest of the phrase left unsaid.
#include <string_view>

#include "runtime/error_trap.h"
#include "speech/speaker.h"

namespace votri {

class TrappedSpeaker : public Speaker {
 public:
  TrappedSpeaker(Speaker& voice, ErrorTrap& trap) : voice_(voice), trap_(trap) {}

  void Speak(std::string_view phrase) override {
    trap_.Step([&] { voice_.Speak(phrase); });
  }

 private:
  Speaker& voice_;
  ErrorTrap& trap_;
};

}  // namespace votri
