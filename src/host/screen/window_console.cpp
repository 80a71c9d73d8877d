#include "host/screen/window_console.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <stdexcept>

#include "host/screen/font8x16.h"
#include "host/screen/pc_keys.h"

namespace votri {
namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
constexpr std::uint8_t kTextColour = 15;
// With a video driver whose connection cannot be slept on (not X11), waits look at the
// window's events this often.
constexpr auto kEventCheck = std::chrono::milliseconds(50);

// The standard 16 VGA colours as 0xRRGGBB.
constexpr std::uint32_t kVgaPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

std::runtime_error SdlFailure(const std::string& what) {
  return std::runtime_error(what + ": " + SDL_GetError());
}

// Twice the frame buffer's size where the display has room for it.
int WindowScale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return usable.w >= 2 * kWidth && usable.h >= 2 * kHeight ? 2 : 1;
}

void DrawGlyph(const Glyph& glyph, int row, int column, std::uint32_t colour,
               std::vector<std::uint32_t>& frame) {
  for (int y = 0; y < kCellHeight; ++y) {
    std::uint32_t* line = &frame[static_cast<std::size_t>(row * kCellHeight + y) * kWidth +
                                 static_cast<std::size_t>(column * kCellWidth)];
    for (int x = 0; x < kCellWidth; ++x) {
      if (glyph[y] & (0x80 >> x)) line[x] = colour;
    }
  }
}

}  // namespace

void ComposeFrame(const Screen& screen, bool showCursor, std::vector<std::uint32_t>& frame) {
  frame.resize(static_cast<std::size_t>(kWidth) * kHeight);
  const auto& pixels = screen.pixels();
  std::transform(pixels.begin(), pixels.end(), frame.begin(),
                 [](std::uint8_t c) { return 0xFF000000u | kVgaPalette[c & 0x0F]; });
  const std::uint32_t text = 0xFF000000u | kVgaPalette[kTextColour];
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      if (screen.CellUsed(r, c)) DrawGlyph(kFont8x16[screen.CharAt(r, c)], r, c, text, frame);
    }
  }
  if (showCursor) {
    Glyph underline{};
    underline[kCellHeight - 2] = underline[kCellHeight - 1] = 0xFF;
    DrawGlyph(underline, screen.row(), std::min(screen.column(), kColumns - 1), text, frame);
  }
}

std::string PcKeyForSdlKey(SDL_Keycode key, std::uint16_t modifiers) {
  const bool ctrl = (modifiers & KMOD_CTRL) != 0 && (modifiers & KMOD_ALT) == 0;
  if (ctrl && key >= SDLK_a && key <= SDLK_z) {
    return std::string(1, static_cast<char>(key - SDLK_a + 1));
  }
  if (key >= SDLK_F1 && key <= SDLK_F10) {
    return ExtendedKey(static_cast<unsigned char>(kScanF1 + (key - SDLK_F1)));
  }
  const bool numLock = (modifiers & KMOD_NUM) != 0;
  switch (key) {
    case SDLK_RETURN: case SDLK_KP_ENTER: return std::string(1, kEnter);
    case SDLK_BACKSPACE: return std::string(1, kBackspace);
    case SDLK_TAB: return std::string(1, kTab);
    case SDLK_ESCAPE: return std::string(1, kEscape);
    case SDLK_F11: return ExtendedKey(kScanF11);
    case SDLK_F12: return ExtendedKey(kScanF12);
    case SDLK_LEFT: return ExtendedKey(kScanLeft);
    case SDLK_RIGHT: return ExtendedKey(kScanRight);
    case SDLK_UP: return ExtendedKey(kScanUp);
    case SDLK_DOWN: return ExtendedKey(kScanDown);
    case SDLK_HOME: return ExtendedKey(kScanHome);
    case SDLK_END: return ExtendedKey(kScanEnd);
    case SDLK_PAGEUP: return ExtendedKey(kScanPageUp);
    case SDLK_PAGEDOWN: return ExtendedKey(kScanPageDown);
    case SDLK_INSERT: return ExtendedKey(kScanInsert);
    case SDLK_DELETE: return ExtendedKey(kScanDelete);
    default: break;
  }
  if (numLock) return {};  // the keypad types digits as text
  switch (key) {
    case SDLK_KP_4: return ExtendedKey(kScanLeft);
    case SDLK_KP_6: return ExtendedKey(kScanRight);
    case SDLK_KP_8: return ExtendedKey(kScanUp);
    case SDLK_KP_2: return ExtendedKey(kScanDown);
    case SDLK_KP_7: return ExtendedKey(kScanHome);
    case SDLK_KP_1: return ExtendedKey(kScanEnd);
    case SDLK_KP_9: return ExtendedKey(kScanPageUp);
    case SDLK_KP_3: return ExtendedKey(kScanPageDown);
    case SDLK_KP_0: return ExtendedKey(kScanInsert);
    case SDLK_KP_PERIOD: return ExtendedKey(kScanDelete);
    default: return {};
  }
}

WindowConsole::WindowConsole(HostWait& wait) : wait_(wait) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw SdlFailure("no window can be opened");
  const int scale = WindowScale();
  window_ = SDL_CreateWindow("VOTRI", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kWidth * scale, kHeight * scale, SDL_WINDOW_RESIZABLE);
  if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ != nullptr) {
    SDL_RenderSetLogicalSize(renderer_, kWidth, kHeight);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                 SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
  }
  if (texture_ == nullptr) {
    const auto failure = SdlFailure("no window can be opened");
    Restore();
    throw failure;
  }
  SDL_StartTextInput();
  WatchDisplay();
}

// Events reach SDL through the X connection, so the wait sleeps on it; the events are taken
// after every wait and every frame drawn, so that none waits in Xlib's own queue unseen.
void WindowConsole::WatchDisplay() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return;
  displaySource_ =
      wait_.Watch(ConnectionNumber(info.info.x11.display), [this](bool) { TakeEvents(); });
}

WindowConsole::~WindowConsole() { Restore(); }

void WindowConsole::Restore() {
  if (window_ == nullptr) return;
  if (displaySource_) wait_.SetWatched(*displaySource_, false);
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

// Drawing: the frame is composed anew and sent only when it differs from the one shown.

void WindowConsole::Present() {
  if (window_ == nullptr || screen_ == nullptr) return;
  ComposeFrame(*screen_, editing_, frame_);
  if (frame_ != shown_) {
    shown_ = frame_;
    Render();
  }
  TakeEvents();
}

void WindowConsole::Render() {
  if (shown_.empty()) return;
  SDL_UpdateTexture(texture_, nullptr, shown_.data(), kWidth * sizeof(std::uint32_t));
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

// Keys.

std::string WindowConsole::WaitKey() {
  Present();
  for (;;) {
    TakeSignals();
    if (auto key = TakeKey()) return *key;
    Await(std::nullopt);
  }
}

std::string WindowConsole::PollKey() {
  Present();
  TakeSignals();
  return TakeKey().value_or("");
}

std::optional<std::string> WindowConsole::KeyWaiting(std::chrono::milliseconds timeout) {
  Present();
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    TakeSignals();
    if (!keys_.empty()) return keys_.front();
    if (closed_) throw InputEnded{};
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    Await(deadline);
  }
}

void WindowConsole::DiscardTypeAhead() {
  TakeEvents();
  keys_.clear();
}

// A Ctrl+C typed or sent breaks; a closed window ends the program as the end of input does.
bool WindowConsole::TakeBreak() {
  TakeSignals();
  if (closed_) throw InputEnded{};
  const auto ctrlC = std::find(keys_.begin(), keys_.end(), std::string(1, kCtrlC));
  if (ctrlC == keys_.end()) return false;
  keys_.erase(ctrlC);
  return true;
}

// Once the window is closed, the input has ended.
std::optional<std::string> WindowConsole::TakeKey() {
  if (!keys_.empty()) {
    std::string key = keys_.front();
    keys_.pop_front();
    return key;
  }
  if (closed_) throw InputEnded{};
  return std::nullopt;
}

void WindowConsole::TakeSignals() {
  const auto arrived = wait_.signals().Take();
  for (int i = 0; i < arrived.interrupts; ++i) keys_.push_back(std::string(1, kCtrlC));
}

void WindowConsole::Await(std::optional<std::chrono::steady_clock::time_point> deadline) {
  if (!displaySource_) {
    const auto check = std::chrono::steady_clock::now() + kEventCheck;
    deadline = deadline ? std::min(*deadline, check) : check;
  }
  wait_.Wait(deadline);
  TakeEvents();
}

void WindowConsole::TakeEvents() {
  if (window_ == nullptr) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
}

void WindowConsole::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: closed_ = true; break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        Render();
      }
      break;
    case SDL_TEXTINPUT:
      for (char ch : codePage_.FromUtf8(event.text.text)) keys_.push_back(std::string(1, ch));
      break;
    case SDL_KEYDOWN:
      if (auto key = PcKeyForSdlKey(event.key.keysym.sym, event.key.keysym.mod); !key.empty()) {
        keys_.push_back(key);
      }
      break;
    default: break;
  }
}

}  // namespace votri
