#pragma once
// A sound card driver over recording ports, an in-memory DOS and the test console.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/program_exit.h"
#include "sound/sound_card.h"
#include "support/console_fixture.h"
#include "support/memory_dos.h"
#include "support/ticking_dos.h"
#include "support/wave_file.h"

namespace votri::testing {

// Ports that write every access down as "out 22C D1" or "in 08" and answer reads as a
// card at 0x220 that is always ready, unless a test answers a port itself.
class RecordingPorts : public PortIo {
 public:
  std::uint8_t In(std::uint16_t port) override {
    trace.push_back("in " + Hex(port));
    if (++reads > kReadGuard) throw std::logic_error("the sound code never stops polling");
    if (auto answer = answers.find(port); answer != answers.end()) return answer->second();
    switch (port) {
      case 0x22E: return 0xFF;
      case 0x22A: return 0xAA;
      case 0x22C: return 0x7F;
      default: return 0xFF;  // also every terminal-count bit of both DMA controllers
    }
  }
  void Out(std::uint16_t port, std::uint8_t value) override {
    trace.push_back("out " + Hex(port) + " " + Hex(value));
  }
  void WriteMemory(std::uint32_t address, std::span<const std::uint8_t> bytes) override {
    memory.push_back({address, std::string(bytes.begin(), bytes.end())});
  }

  // The trace from the first access whose text is `from`.
  std::vector<std::string> TraceFrom(const std::string& from) const {
    auto it = std::find(trace.begin(), trace.end(), from);
    return {it, trace.end()};
  }

  static constexpr int kReadGuard = 1 << 20;
  std::vector<std::string> trace;
  std::map<std::uint16_t, std::function<std::uint8_t()>> answers;
  std::vector<std::pair<std::uint32_t, std::string>> memory;
  int reads = 0;

 private:
  static std::string Hex(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
  }
};

struct SoundFixture : ::testing::Test {
  SoundFixture() {
    dos.environment["BLASTER"] = "A220 I5 D1 T4";
    card.SetSoundBase(card.GetBlasterPort());
  }

  // The exit status PlayWave ended the program with, or -1 when it returned.
  int PlayStatus(const std::string& name) {
    try {
      card.PlayWave(name);
    } catch (const ProgramExit& exit) {
      return exit.status;
    }
    return -1;
  }
  std::vector<std::string> Printed() const { return screen.LinesSinceClear(); }

  ConsoleFixture screen;
  TickingDos dos;
  RecordingPorts ports;
  SoundCard card{screen.console, dos, ports};
};

}  // namespace votri::testing
