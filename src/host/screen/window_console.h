#pragma once
// The console in a window through SDL2: the 640x480 frame buffer scaled to the window, the
// grid's text drawn over it with an 8x16 font, keys as a PC keyboard gives them. Alt+Enter
// switches between the window and full screen.
#include <SDL.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "host/screen/console_backend.h"
#include "host/screen/cp437.h"

namespace votri {

// The PC key for a key press that types no text (Enter, cursor keys, Ctrl+letter...);
// nothing for the rest, which arrive as text.
std::string PcKeyForSdlKey(SDL_Keycode key, std::uint16_t modifiers);

class WindowConsole : public ConsoleBackend {
 public:
  // Opens the window; throws std::runtime_error at once when there is no display to open
  // it on.
  explicit WindowConsole(HostWait& wait);
  ~WindowConsole() override;
  WindowConsole(const WindowConsole&) = delete;
  WindowConsole& operator=(const WindowConsole&) = delete;

  void Restore() override;
  void Notify(const std::string& text) override;

  void OnEditBegin() override { editing_ = true; }
  void OnEditEnd(std::string_view /*line*/) override { editing_ = false; }
  void Present() override;

  std::string WaitKey() override;
  std::string PollKey() override;
  std::optional<std::string> KeyWaiting(std::chrono::milliseconds timeout) override;
  void DiscardTypeAhead() override;

 protected:
  bool TakeBreak() override;

 private:
  void Render();
  void DrawNotice(SDL_Surface& target, const SDL_Rect& place);
  void ToggleFullScreen();
  bool HandleWindowEvent(const SDL_Event& event);
  // Has the host's wait sleep on the display's connection.
  void WatchDisplay();
  // Sleeps in the host's wait, at most until the deadline.
  void Await(std::optional<std::chrono::steady_clock::time_point> deadline);
  // Takes the window's events that have arrived into the key queue.
  void TakeEvents();
  void Handle(const SDL_Event& event);
  void TakeSignals();
  std::optional<std::string> TakeKey();

  HostWait& wait_;
  std::optional<int> displaySource_;  // none when the wait cannot sleep on the display
  Cp437 codePage_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* picture_ = nullptr;  // the frame in the window surface's pixel format
  std::vector<std::uint32_t> frame_;
  std::uint64_t composedChanges_ = 0;  // the screen's changes when frame_ was composed
  bool composedEditing_ = false;
  std::vector<std::uint32_t> shown_;
  std::deque<std::string> keys_;
  bool closed_ = false;
  bool editing_ = false;
  bool fullScreen_ = false;
  std::vector<std::string> notices_;
};

}  // namespace votri
