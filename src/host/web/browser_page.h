#pragma once
// The page and the storage of the browser the program runs in (built with emscripten only):
// what the web console shows goes to the page's script (web/votri-page.js), and files are
// kept in its IndexedDB. Under Node there is no page.
#include <array>

#include "host/web/page_view.h"
#include "host/web/storing_calls.h"
#include "host/web/web_console.h"

namespace votri {

// True when the program runs in the page (web/votri-page.js has set Module.votriPage).
bool PageIsPresent();

class BrowserPage : public PageView {
 public:
  // Key presses on the page go to the console from now on.
  void Attach(WebConsole& console);

  void ShowPicture(std::span<const std::uint8_t> rgba) override;
  void ShowText(const std::string& lines) override;
  void ShowNotice(const std::string& text) override;
  void ShowCaption(const std::string& line) override;

 private:
  // Where the page writes the name of a key pressed, NUL-terminated, for votri_page_key.
  std::array<char, 32> keyName_{};
};

// The web console on the page.
class BrowserConsole : public WebConsole {
 public:
  explicit BrowserConsole(PollWait& wait);

 private:
  BrowserPage page_;
};

// Keeps files in the page's IndexedDB; the program waits until the browser has kept them.
class BrowserStore : public FileStore {
 public:
  bool Keep(const std::string& name, std::span<const char> bytes) override;
};

}  // namespace votri
