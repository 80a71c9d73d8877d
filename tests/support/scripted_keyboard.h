#pragma once
// A keyboard that types a prepared script: each key is one byte, or "\0" + scan code.
// When the script runs out the input has ended.
#include <deque>
#include <string>
#include <string_view>

#include "runtime/keyboard.h"

namespace votri::testing {

class ScriptedKeyboard : public Keyboard {
 public:
  // Types every byte of text; a '\n' is the Enter key.
  void Type(std::string_view text);
  // Types a line and Enter.
  void TypeLine(std::string_view line);
  // One key as given (for extended keys: Key({'\0', scan})).
  void Key(std::string key);

  std::string WaitKey() override;
  std::string PollKey() override;
  std::optional<std::string> KeyWaiting(std::chrono::milliseconds timeout) override;

  bool empty() const { return keys_.empty(); }
  // How many keys the program has taken.
  int taken() const { return taken_; }

 private:
  std::deque<std::string> keys_;
  int taken_ = 0;
};

}  // namespace votri::testing
