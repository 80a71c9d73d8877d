// Prompted input: the prompt, a typed line with its editing keys, and the one text item
// taken from it ("Redo from start" when the line holds more than one).
#include <algorithm>
#include <optional>
#include <string>

#include "runtime/console.h"
#include "runtime/program_exit.h"

namespace votri {
namespace {

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// The one item of an accepted line, or nothing when the line must be typed again.
std::optional<std::string> TakeItem(const std::string& line) {
  std::size_t i = 0;
  while (i < line.size() && IsBlankOrTab(line[i])) ++i;
  std::string item;
  std::size_t rest;
  if (i < line.size() && line[i] == '"') {
    const auto close = line.find('"', i + 1);
    item = line.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
    rest = close == std::string::npos ? line.size() : close + 1;
  } else {
    const auto comma = line.find(',', i);
    rest = comma == std::string::npos ? line.size() : comma;
    item = line.substr(i, rest - i);
    item.erase(item.find_last_not_of(' ') + 1);
  }
  while (rest < line.size() && IsBlankOrTab(line[rest])) ++rest;
  if (rest < line.size()) return std::nullopt;
  return item;
}

// The typed line as it stands on the grid while it is edited.
class LineEditor {
 public:
  explicit LineEditor(Screen& screen)
      : screen_(screen), start_(screen.row() * kColumns + screen.column()) {}

  const std::string& line() const { return line_; }

  void Insert(char c) {
    if (line_.size() >= static_cast<std::size_t>(kLineLimit)) {
      screen_.Beep();
      return;
    }
    line_.insert(line_.begin() + static_cast<long>(pos_), c);
    ++pos_;
    Redraw(line_.size() - 1);
  }
  void Tab() {
    do Insert(' ');
    while (pos_ % 8 != 0 && line_.size() < static_cast<std::size_t>(kLineLimit));
  }
  void Backspace() {
    if (pos_ == 0) return;
    --pos_;
    Delete();
  }
  void Delete() {
    if (pos_ >= line_.size()) return;
    line_.erase(pos_, 1);
    Redraw(line_.size() + 1);
  }
  void Left() { pos_ = pos_ > 0 ? pos_ - 1 : 0; PlaceCursor(pos_); }
  void Right() { pos_ = std::min(pos_ + 1, line_.size()); PlaceCursor(pos_); }
  void Home() { pos_ = 0; PlaceCursor(pos_); }
  void End() { pos_ = line_.size(); PlaceCursor(pos_); }
  // Leaves the cursor after the last character, as typing it would have.
  void Finish() { PlaceCursor(line_.size()); }

 private:
  // Writes the line from the cursor position on, blanking cells that it no longer covers.
  void Redraw(std::size_t oldLength) {
    ScrollToFit(std::max(oldLength, line_.size()));
    for (std::size_t i = 0; i < std::max(oldLength, line_.size()); ++i) {
      const long cell = start_ + static_cast<long>(i);
      screen_.Poke(static_cast<int>(cell / kColumns), static_cast<int>(cell % kColumns),
                   i < line_.size() ? static_cast<std::uint8_t>(line_[i]) : ' ');
    }
    PlaceCursor(pos_);
  }
  // Scrolls the text up while the line's last cell would lie below the bottom row.
  void ScrollToFit(std::size_t length) {
    if (length == 0) return;
    while ((start_ + static_cast<long>(length) - 1) / kColumns > kRows - 1) {
      screen_.ScrollUp();
      start_ -= kColumns;
    }
  }
  // The cursor before character i; after the last one of a full row it stays at column 80.
  void PlaceCursor(std::size_t i) {
    const long cell = start_ + static_cast<long>(i);
    if (i > 0 && cell % kColumns == 0) {
      screen_.SetCursor(static_cast<int>(cell / kColumns) - 1, kColumns);
    } else {
      screen_.SetCursor(static_cast<int>(cell / kColumns), static_cast<int>(cell % kColumns));
    }
  }

  Screen& screen_;
  long start_;
  std::string line_;
  std::size_t pos_ = 0;
};

bool IsExtended(const std::string& key) { return key.size() == 2 && key[0] == '\0'; }

}  // namespace

std::string Console::AskLine(std::string_view prompt) { return AskLineWith(prompt, true); }

std::string Console::AskLinePlain(std::string_view prompt) {
  return AskLineWith(prompt, false);
}

std::string Console::AskLineWith(std::string_view prompt, bool question) {
  for (;;) {
    for (char c : prompt) screen_.Put(static_cast<std::uint8_t>(c));
    if (question) {
      screen_.Put('?');
      screen_.Put(' ');
    }
    if (auto item = TakeItem(ReadLine())) return *item;
    PrintLine("");
    PrintLine("Redo from start");
  }
}

// Reads one line with echo and editing; Enter ends it and moves to the next row.
std::string Console::ReadLine() {
  LineEditor editor(screen_);
  screen_.BeginEdit();
  for (;;) {
    std::string key;
    try {
      key = WaitKey();
    } catch (const InputEnded&) {
      editor.Finish();
      screen_.EndEdit(editor.line());
      throw;
    }
    if (IsExtended(key)) {
      switch (static_cast<unsigned char>(key[1])) {
        case kScanLeft: editor.Left(); break;
        case kScanRight: editor.Right(); break;
        case kScanHome: editor.Home(); break;
        case kScanEnd: editor.End(); break;
        case kScanDelete: editor.Delete(); break;
        default: break;
      }
      continue;
    }
    if (key.empty()) continue;
    switch (key[0]) {
      case kEnter:
        editor.Finish();
        screen_.EndEdit(editor.line());
        screen_.NewLine();
        return editor.line();
      case kCtrlC:
        editor.Finish();
        screen_.EndEdit(editor.line());
        Break();
      case kBackspace: editor.Backspace(); break;
      case kTab: editor.Tab(); break;
      default: editor.Insert(key[0]); break;
    }
  }
}

// Ctrl+C while typing ("*Break*" after the typed text), at a key pause or during a sound:
// then the close of a fatal stop.
void Console::Break() {
  for (char c : std::string_view("*Break*")) screen_.Put(static_cast<std::uint8_t>(c));
  screen_.NewLine();
  CloseAndExit(kExitBreak);
}

}  // namespace votri
