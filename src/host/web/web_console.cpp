#include "host/web/web_console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "host/screen/picture.h"

namespace votri {
namespace {

// 0xAARRGGBB pixels as the canvas takes them: red, green, blue, alpha bytes.
void ToRgba(const std::vector<std::uint32_t>& frame, std::vector<std::uint8_t>& rgba) {
  rgba.resize(frame.size() * 4);
  auto out = rgba.begin();
  for (std::uint32_t pixel : frame) {
    *out++ = static_cast<std::uint8_t>(pixel >> 16);
    *out++ = static_cast<std::uint8_t>(pixel >> 8);
    *out++ = static_cast<std::uint8_t>(pixel);
    *out++ = static_cast<std::uint8_t>(pixel >> 24);
  }
}

}  // namespace

WebConsole::WebConsole(PageView& page, PollWait& wait)
    : ConsoleBackend(wait), page_(page), hostWait_(wait) {
  // pipe and fcntl rather than pipe2, which emscripten lacks.
  if (pipe(doorbell_) != 0 || fcntl(doorbell_[0], F_SETFL, O_NONBLOCK) != 0 ||
      fcntl(doorbell_[1], F_SETFL, O_NONBLOCK) != 0) {
    throw std::system_error(errno, std::generic_category(), "key pipe");
  }
  doorbellSource_ = hostWait_.Watch(doorbell_[0], [this](bool) { EmptyDoorbell(); });
}

WebConsole::~WebConsole() {
  hostWait_.SetWatched(doorbellSource_, false);
  close(doorbell_[0]);
  close(doorbell_[1]);
}

void WebConsole::EmptyDoorbell() {
  char bytes[64];
  while (read(doorbell_[0], bytes, sizeof bytes) > 0) {
  }
}

void WebConsole::Notify(const std::string& text) { page_.ShowNotice(text); }

void WebConsole::Restore() {
  if (std::exchange(restored_, true)) return;
  Present();
  page_.ShowNotice("the program has ended; reload the page to start it again");
}

// The picture is composed anew when the screen has changed and sent when it differs from
// the one shown; the text likewise.
void WebConsole::Present() {
  if (screen_ == nullptr) return;
  const bool editing = screen_->editing();
  if (composed_ && screen_->changes() == composedChanges_ && editing == composedEditing_) {
    return;
  }
  composed_ = true;
  composedChanges_ = screen_->changes();
  composedEditing_ = editing;
  ComposeFrame(*screen_, editing, frame_);
  if (frame_ != shown_) {
    shown_ = frame_;
    ToRgba(shown_, rgba_);
    page_.ShowPicture(rgba_);
  }
  if (std::string text = GridText(); text != shownText_) {
    shownText_ = std::move(text);
    page_.ShowText(shownText_);
  }
}

std::string WebConsole::GridText() const {
  std::string lines;
  for (int r = 0; r < kRows; ++r) {
    for (char ch : screen_->RowText(r)) lines += codePage_.Utf8(static_cast<std::uint8_t>(ch));
    lines += '\n';
  }
  return lines;
}

bool WebConsole::OnPageKey(std::string_view key, WebModifiers modifiers) {
  std::string pc = PcKeyForWebKey(key, modifiers, codePage_);
  if (pc.empty()) return false;
  QueueKey(std::move(pc));
  // A full pipe already wakes the wait: the byte may be dropped.
  [[maybe_unused]] const auto rung = write(doorbell_[1], "k", 1);
  return true;
}

}  // namespace votri
