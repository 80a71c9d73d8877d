#pragma once
// A chat over the in-memory console with a recording voice and a Dos that only counts
// CloseAll; the turn's recorded text is split at the screen clears.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/error_trap.h"
#include "chat/chat_loop.h"
#include "host/dos/dos.h"
#include "support/console_fixture.h"
#include "support/recording_speaker.h"

namespace votri::testing {

class CountingDos : public Dos {
 public:
  void ChangeDirectory(const std::string&) override {}
  int FreeFile() override { return 1; }
  void Open(int, const std::string&, FileMode) override {}
  void Close(int) override {}
  void Discard(int) override {}
  void CloseAll() override { ++closeAllCalls; }
  bool IsOpen(int) const override { return false; }
  bool AtEnd(int) override { return true; }
  int PeekByte(int) override { return -1; }
  int ReadByte(int) override { return -1; }
  void Write(int, std::string_view) override {}
  std::string ReadAt(int, std::int64_t, std::size_t count) override {
    return std::string(count, '\0');
  }
  std::string Environment(const std::string&) override { return {}; }
  double TimeOfDay() override { return 0.0; }

  int closeAllCalls = 0;
};

using Lines = std::vector<std::string>;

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
  // Types the lines (the statement, then any answers) and runs one turn; returns the
  // text the turn placed on the screen.
  std::string TurnWith(const Lines& typed) {
    for (const std::string& line : typed) f.keys.TypeLine(line);
    const std::size_t before = f.recorder.text.size();
    chat.Turn();
    return f.recorder.text.substr(before);
  }

  ConsoleFixture f;
  RecordingSpeaker speaker;
  CountingDos dos;
  ErrorTrap trap{f.console, dos, speaker};
  ChatLoop chat{f.console, speaker, trap, dos};
};

}  // namespace votri::testing
