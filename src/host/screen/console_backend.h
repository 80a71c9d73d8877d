#pragma once
// A console backend shows the screen (as its observer) and the captions, and is the
// keyboard. main makes one, attaches it to the screen and builds the program's Console over
// it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "host/screen/caption_track.h"
#include "host/screen/host_wait.h"

namespace votri {

enum class ConsoleKind { kAuto, kStream, kTerminal, kWindow };

// "auto", "stream", "terminal" or "window".
std::optional<ConsoleKind> ParseConsoleKind(std::string_view name);
// The kind auto stands for: the stream when stdin or stdout is not a terminal, else the
// terminal. Other kinds stand for themselves.
ConsoleKind ResolveConsoleKind(ConsoleKind kind);

class ConsoleBackend : public ScreenObserver, public Keyboard, public CaptionView {
 public:
  // Starts showing the screen: observes it from now on.
  virtual void Attach(Screen& screen) {
    screen_ = &screen;
    screen.AddObserver(this);
  }
  // Gives the terminal or the display back as it was before; later calls do nothing.
  // The destructor does it too.
  virtual void Restore() = 0;
  // Tells the user, while the program runs, something the host has noticed ("no audio
  // device; going on without sound"): one line, without the program's name, shown where it
  // leaves the 80x30 screen alone. Called on the program's thread.
  virtual void Notify(const std::string& text) = 0;
  // Captions are shown outside the 80x30 screen too; a console without a place for them
  // shows none. Called on the program's thread, also from within the host's wait.
  void ShowCaption(const std::string& /*line*/) override {}

  // What stops the sound at once when a Ctrl+C breaks during it.
  void SetSoundStop(std::function<void()> stop) { stopSound_ = std::move(stop); }
  bool BreakRequested() final {
    if (!TakeBreak()) return false;
    if (stopSound_) stopSound_();
    return true;
  }

 protected:
  // "votri: TEXT" and a line end on stderr.
  static void NoticeOnStderr(const std::string& text);

  // True, once, when a Ctrl+C that breaks during a sound has come; throws as the end of
  // the program when it was told to end.
  virtual bool TakeBreak() = 0;

  Screen* screen_ = nullptr;

 private:
  std::function<void()> stopSound_;
};

// The backend of that kind over stdin and stdout (auto resolved). Throws std::runtime_error when the terminal or the
// window cannot be opened.
std::unique_ptr<ConsoleBackend> MakeConsoleBackend(ConsoleKind kind, HostWait& wait);

}  // namespace votri
