#pragma once
// A chat over the in-memory console, a recording voice and the in-memory DOS; the text a
// turn places is split at the screen clears.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/error_handler.h"
#include "app/help.h"
#include "runtime/error_trap.h"
#include "runtime/program_exit.h"
#include "chat/chat_loop.h"
#include "table/table_file.h"
#include "support/console_fixture.h"
#include "support/memory_dos.h"
#include "support/recording_speaker.h"

namespace votri::testing {

using Lines = std::vector<std::string>;

// Records the phrases; the one phrase named fails once with a DOS error instead.
class FaultySpeaker : public RecordingSpeaker {
 public:
  void Speak(std::string_view phrase) override {
    if (phrase == failOn) {
      failOn.reset();
      throw DosError(failWith);
    }
    RecordingSpeaker::Speak(phrase);
  }
  std::optional<std::string> failOn;
  int failWith = 0;
};

// The text between clears, each part cut into its lines.
inline std::vector<Lines> ScreensOf(std::string_view text) {
  std::vector<Lines> screens(1);
  std::size_t start = 0;
  while (true) {
    const std::size_t clear = text.find("\f\n", start);
    std::istringstream part(std::string(text.substr(start, clear - start)));
    for (std::string line; std::getline(part, line);) screens.back().push_back(line);
    if (clear == std::string_view::npos) break;
    screens.emplace_back();
    start = clear + 2;
  }
  return screens;
}

class ChatTest : public ::testing::Test {
 protected:
  // Types the lines (the statement, then any answers) and the single keys, and runs one
  // turn; returns the text the turn placed on the screen.
  std::string TurnWith(const Lines& typed, std::string_view keys = "") {
    for (const std::string& line : typed) f.keys.TypeLine(line);
    f.keys.Type(keys);
    const std::size_t before = f.recorder.text.size();
    chat.Turn();
    return f.recorder.text.substr(before);
  }

  // Runs a turn that should end the program: its exit status, or -1 when it returned.
  int TurnEndingProgram() {
    try {
      chat.Turn();
    } catch (const ProgramExit& exit) {
      return exit.status;
    }
    return -1;
  }

  ConsoleFixture f;
  FaultySpeaker speaker;
  MemoryDos dos;
  const std::string tableFile;
  ProgramErrorHandler handler{f.console, dos, speaker, tableFile};
  ErrorTrap trap{f.console, handler};
  ChatLoop chat{f.console, speaker, trap, dos, [this] { ShowHelp(f.console, speaker); }};
};

}  // namespace votri::testing
