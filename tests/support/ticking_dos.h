#pragma once
// An in-memory DOS whose clock moves on by one tick at every reading and starts again at
// midnight, so that every wait for the sound card ends.
#include "support/memory_dos.h"

namespace votri::testing {

class TickingDos : public MemoryDos {
 public:
  double TimeOfDay() override {
    double now = time;
    time += tick;
    if (time >= 86400) time -= 86400;
    return now;
  }
  double tick = 0.055;
};

}  // namespace votri::testing
