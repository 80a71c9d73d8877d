// Placing texts and numbers on the screen with the three print endings, the pauses and the
// fatal stop.
#include "runtime/console.h"

#include "runtime/program_exit.h"

namespace votri {

Console::Console(Screen& screen, Keyboard& keyboard, Captions* captions)
    : screen_(screen), keyboard_(keyboard), captions_(captions ? *captions : noCaptions_) {}

// An item that does not fit in the rest of the line starts on a new line, unless the
// cursor is at column 0; a longer item continues on the following rows.
void Console::PlaceItem(std::string_view text) {
  const int room = kColumns - screen_.column();
  if (screen_.column() != 0 && static_cast<int>(text.size()) > room) screen_.NewLine();
  for (char c : text) screen_.Put(static_cast<std::uint8_t>(c));
}

// Advances to the next zone start; when that would be column 70 a new line begins.
void Console::AdvanceZone() {
  const int c = screen_.column();
  const int next = c + (kZoneWidth - c % kZoneWidth);
  if (next + kZoneWidth > kColumns) {
    screen_.NewLine();
    return;
  }
  while (screen_.column() < next) screen_.Put(' ');
}

void Console::PrintLine(std::string_view text) {
  PlaceItem(text);
  screen_.NewLine();
}

void Console::PrintText(std::string_view text) { PlaceItem(text); }

void Console::PrintZoned(std::string_view text) {
  PlaceItem(text);
  AdvanceZone();
}

void Console::PrintNumberLine(Number n) { PrintLine(NumberText(n) + " "); }

void Console::PrintNumber(Number n) { PrintText(NumberText(n) + " "); }

void Console::PrintNumberZoned(Number n) { PrintZoned(NumberText(n) + " "); }

void Console::BeginNewLine() {
  if (screen_.column() != 0) screen_.NewLine();
}

std::string Console::PollKey() {
  screen_.Present();
  return TakenKey(keyboard_.PollKey());
}

std::string Console::WaitKey() {
  screen_.Present();
  return TakenKey(keyboard_.WaitKey());
}

std::string Console::TakenKey(std::string key) {
  if (!key.empty()) captions_.KeyTaken();
  return key;
}

void Console::PressAnyKey() {
  PrintLine("Press (almost) any key to continue...");
  WaitKey();
}

void Console::PauseSeconds(int seconds) {
  screen_.Present();
  const auto key = keyboard_.KeyWaiting(std::chrono::seconds(seconds));
  if (key == std::string(1, kCtrlC)) {
    keyboard_.PollKey();
    Break();
  }
}

void Console::BreakIfAsked() {
  if (keyboard_.BreakRequested()) Break();
}

void Console::ClearScreen() { screen_.Clear(); }

// The one graphics mode there is: switching to it clears the screen.
void Console::SetGraphicsScreen() { screen_.Clear(); }

void Console::FatalStop(std::string_view message, std::string_view where, int status) {
  BeginNewLine();
  std::string report(message);
  if (!where.empty()) report += " in " + std::string(where);
  PrintLine(report);
  CloseAndExit(status);
}

void Console::CloseAndExit(int status) {
  PrintLine("");
  PrintText("Hit any key to return to system");
  keyboard_.DiscardTypeAhead();
  try {
    WaitKey();
  } catch (const InputEnded&) {
  }
  screen_.NewLine();
  throw ProgramExit{status};
}

}  // namespace votri
