#pragma once
// A response table with the console, scripted keys and recording voice that the table's
// commands print, read and speak through.
#include <sstream>
#include <string>
#include <vector>

#include "support/console_fixture.h"
#include "support/recording_speaker.h"
#include "table/response_table.h"
#include "support/program_texts.h"

namespace votri::testing {

inline constexpr const char* kPause = kPausePrompt;

struct TableFixture : ConsoleFixture {
  // Every line of text placed so far (a last unfinished line included).
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::stringstream in(recorder.text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Types n keys for the pauses to come.
  void KeysForPauses(int n) {
    for (int i = 0; i < n; ++i) keys.Type("x");
  }
  // Stores an entry where its lookup places it, as the menu does.
  int Teach(const std::string& input, const std::string& response) {
    const ResponseTable::Lookup found = table.FindSlot(input);
    const int slot = found.reusable.value_or(found.slot);
    table.at(slot) = Slot{input, response};
    return slot;
  }

  ResponseTable table;
  RecordingSpeaker speaker;
};

// A text padded with blanks to the given width.
inline std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

}  // namespace votri::testing
