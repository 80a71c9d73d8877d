#pragma once
// The console in a window through SDL2: the 640x480 frame buffer scaled to the window, the
// grid's text drawn over it with an 8x16 font, keys as a PC keyboard gives them. Alt+Enter
// switches between the window and full screen. Below the picture, at its scale, a band
// holds the captions' two rows and the last notice, wrapped; the window is taller by it.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/screen/console_backend.h"
#include "host/screen/cp437.h"
#include "host/screen/poll_wait.h"

namespace votri {

// The PC key for a key press that types no text (Enter, cursor keys, Ctrl+letter...);
// nothing for the rest, which arrive as text.
std::string PcKeyForSdlKey(SDL_Keycode key, std::uint16_t modifiers);

class WindowConsole : public ConsoleBackend {
 public:
  // Opens the window; throws std::runtime_error at once when there is no display to open
  // it on.
  explicit WindowConsole(PollWait& wait);
  ~WindowConsole() override;
  WindowConsole(const WindowConsole&) = delete;
  WindowConsole& operator=(const WindowConsole&) = delete;

  void Restore() override;
  void Notify(const std::string& text) override;
  void ShowCaption(const std::string& line) override;

  void Present() override;

 protected:
  // Takes the window's events that have arrived; the keys among them go to the queue.
  void GatherKeys() override;
  // Where the wait cannot sleep on the display, it looks at the window's events often.
  void AwaitKeys(std::optional<HostWait::Clock::time_point> deadline) override;

 private:
  void Render();
  std::vector<std::string> CaptionRows() const;
  std::vector<std::string> NoticeRows() const;
  int BandRows() const;
  void FitBand();
  void ToggleFullScreen();
  bool HandleWindowEvent(const SDL_Event& event);
  // Has the host's wait sleep on the display's connection, and has a broken connection end
  // the program instead of Xlib ending the process.
  void WatchDisplay();
  void OnConnectionLost();
  // The window is open and its X connection sound: SDL may be called.
  bool Showing() const { return window_ != nullptr && !connectionLost_; }
  void Handle(const SDL_Event& event);

  PollWait& wait_;
  std::optional<int> displaySource_;  // none when the wait cannot sleep on the display
  Cp437 codePage_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* picture_ = nullptr;  // the frame in the window surface's pixel format
  std::vector<std::uint32_t> frame_;
  std::uint64_t composedChanges_ = 0;  // the screen's changes when frame_ was composed
  bool composedEditing_ = false;
  std::vector<std::uint32_t> shown_;
  bool fullScreen_ = false;
  std::vector<std::string> notices_;
  bool captionsOn_ = false;
  std::string caption_;
  int bandRows_ = 0;
  std::vector<std::uint32_t> composed_;  // the frame with the band below it
  bool connectionLost_ = false;  // the X server is gone: nothing more is sent to it
};

}  // namespace votri
