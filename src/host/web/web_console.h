#pragma once
// The console in a browser page: the window's picture drawn into a canvas, the grid kept as
// text beside it, the captions, and key presses from the page as a PC keyboard gives them.
// The page hands each key press to OnPageKey, which queues it and rings a doorbell (a byte in
// a pipe of its own) that the host's wait sleeps on, as it sleeps on any other input.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/screen/console_backend.h"
#include "host/screen/cp437.h"
#include "host/screen/poll_wait.h"
#include "host/web/page_view.h"
#include "host/web/web_keys.h"

namespace votri {

class WebConsole : public ConsoleBackend {
 public:
  WebConsole(PageView& page, PollWait& wait);
  ~WebConsole() override;
  WebConsole(const WebConsole&) = delete;
  WebConsole& operator=(const WebConsole&) = delete;

  // The page stays as the program left it; a notice says it has ended.
  void Restore() override;
  void Notify(const std::string& text) override;
  void ShowCaption(const std::string& line) override { page_.ShowCaption(line); }

  void Present() override;

  // A key press on the page, by its name (KeyboardEvent.key): queued at once. True when it
  // is a key to the program (the page then leaves it to the program alone).
  bool OnPageKey(std::string_view key, WebModifiers modifiers);

 protected:
  // The page's key presses are queued as they come.
  void GatherKeys() override {}

 private:
  std::string GridText() const;
  void EmptyDoorbell();

  PageView& page_;
  PollWait& hostWait_;
  int doorbell_[2] = {-1, -1};  // read end, write end
  int doorbellSource_ = -1;     // the wait's number for the read end
  Cp437 codePage_;
  std::uint64_t composedChanges_ = 0;  // the screen's changes when the picture was composed
  bool composedEditing_ = false;
  bool composed_ = false;
  bool restored_ = false;
  std::vector<std::uint32_t> frame_;
  std::vector<std::uint32_t> shown_;
  std::vector<std::uint8_t> rgba_;
  std::string shownText_;
};

}  // namespace votri
