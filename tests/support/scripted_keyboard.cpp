/*
 * Keeps the script as a queue with one string a key; typing adds at the back, and PollKey takes
 * from the front through WaitKey, so taken_ counts both.
 */
#include "support/scripted_keyboard.h"

namespace votri::testing {

void ScriptedKeyboard::Type(std::string_view text) {
  for (char c : text) keys_.push_back(std::string(1, c == '\n' ? kEnter : c));
}

void ScriptedKeyboard::TypeLine(std::string_view line) {
  Type(line);
  Type("\n");
}

void ScriptedKeyboard::Key(std::string key) { keys_.push_back(std::move(key)); }

std::string ScriptedKeyboard::WaitKey() {
  if (keys_.empty()) throw InputEnded{};
  std::string key = keys_.front();
  keys_.pop_front();
  ++taken_;
  return key;
}

std::string ScriptedKeyboard::PollKey() {
  if (keys_.empty()) return {};
  return WaitKey();
}

// Shows the front key without taking it, and answers at once whatever the timeout.
std::optional<std::string> ScriptedKeyboard::KeyWaiting(std::chrono::milliseconds) {
  if (keys_.empty()) return std::nullopt;
  return keys_.front();
}

}  // namespace votri::testing
