#pragma once
// A console over the in-memory screen and a scripted keyboard, with helpers to read the
// screen back as golden rows and the stream of placed text.
#include <string>
#include <vector>

#include "runtime/console.h"
#include "runtime/screen.h"
#include "support/scripted_keyboard.h"

namespace votri::testing {

// Everything placed on the screen as text, with '\n' at every new row and "\f\n" at every
// clear, like the stream console writes it.
class TextRecorder : public ScreenObserver {
 public:
  void OnPut(std::uint8_t ch) override;
  void OnNewRow() override;
  void OnClear() override;
  void OnEditBegin() override { editing_ = true; }
  void OnEditEnd(std::string_view line) override;
  std::string text;
  int clears = 0;
  int beeps = 0;
  void OnBeep() override { ++beeps; }

 private:
  bool editing_ = false;
  int column_ = 0;
};

struct ConsoleFixture {
  ConsoleFixture();
  // The visible rows 0..last with trailing blanks removed.
  std::vector<std::string> Rows(int last = kRows - 1) const;
  // Lines of the recorded text after the last clear.
  std::vector<std::string> LinesSinceClear() const;

  Screen screen;
  ScriptedKeyboard keys;
  TextRecorder recorder;
  Console console{screen, keys};
};

}  // namespace votri::testing
