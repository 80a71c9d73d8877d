#include "host/web/web_console.h"

#include <algorithm>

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

WebConsole::WebConsole(PageView& page, HostWait& wait) : page_(page), wait_(wait) {}

void WebConsole::Notify(const std::string& text) { page_.ShowNotice(text); }

// The picture is composed anew when the screen has changed and sent when it differs from
// the one shown; the text likewise.
void WebConsole::Present() {
  if (screen_ == nullptr) return;
  if (composed_ && screen_->changes() == composedChanges_ && editing_ == composedEditing_) {
    return;
  }
  composed_ = true;
  composedChanges_ = screen_->changes();
  composedEditing_ = editing_;
  ComposeFrame(*screen_, editing_, frame_);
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

void WebConsole::OnPageKey(std::string_view key, WebModifiers modifiers) {
  if (std::string pc = PcKeyForWebKey(key, modifiers, codePage_); !pc.empty()) {
    keys_.push_back(std::move(pc));
  }
}

std::string WebConsole::WaitKey() {
  Present();
  while (keys_.empty()) wait_.Wait();
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

std::string WebConsole::PollKey() {
  Present();
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

std::optional<std::string> WebConsole::KeyWaiting(std::chrono::milliseconds timeout) {
  Present();
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (keys_.empty()) {
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    wait_.Wait(deadline);
  }
  return keys_.front();
}

// A Ctrl+C typed at any moment breaks: it is taken out of the keys ahead of it.
bool WebConsole::TakeBreak() {
  const auto ctrlC = std::find(keys_.begin(), keys_.end(), std::string(1, kCtrlC));
  if (ctrlC == keys_.end()) return false;
  keys_.erase(ctrlC);
  return true;
}

}  // namespace votri
