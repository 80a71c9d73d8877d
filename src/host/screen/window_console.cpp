#include "host/screen/window_console.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "host/screen/pc_keys.h"
#include "runtime/program_exit.h"
#include "host/screen/picture.h"
#include "host/screen/text_wrap.h"

namespace votri {
namespace {

constexpr std::uint32_t kNoticeColour = 0xFFAAAAAA;
constexpr std::uint32_t kCaptionColour = 0xFFFFFF55;
// The captions' rows in the band below the picture: a longer phrase shows its last two.
constexpr int kCaptionRows = 2;
constexpr const char* kTitle = "VOTRI";
// With a video driver whose connection cannot be slept on (not X11), waits look at the
// window's events this often.
constexpr auto kEventCheck = std::chrono::milliseconds(50);

std::runtime_error SdlFailure(const std::string& what) {
  return std::runtime_error(what + ": " + SDL_GetError());
}

// SDL falls back to drivers that show nothing (offscreen, dummy) when no display answers, so
// only the display drivers whose display is named in the environment are tried, unless
// SDL_VIDEODRIVER names drivers itself.
void OpenVideo() {
  if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
    std::string drivers;  // in SDL's own order
    if (std::getenv("DISPLAY") != nullptr) drivers = "x11";
    if (std::getenv("WAYLAND_DISPLAY") != nullptr) {
      drivers += drivers.empty() ? "wayland" : ",wayland";
    }
    if (drivers.empty()) {
      throw std::runtime_error(
          "no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw SdlFailure("no window can be opened");
}

// Twice the frame buffer's size where the display has room for it and the captions.
int WindowScale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return usable.w >= 2 * kWidth && usable.h >= 2 * (kHeight + kCaptionRows * kCellHeight) ? 2
                                                                                           : 1;
}

bool IsFullScreenToggle(const SDL_KeyboardEvent& key) {
  return (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER) &&
         (key.keysym.mod & KMOD_ALT) != 0;
}

// Where the picture and the band below it stand together in the window's surface.
SDL_Rect SdlPicturePlace(int width, int height, int bandRows) {
  const PicturePlacement place = PicturePlace(width, height, bandRows);
  return SDL_Rect{place.x, place.y, place.w, place.h + BandHeight(place, bandRows)};
}

// Text rows of the band, each in its colour, on black, 640 pixels wide.
struct BandRow {
  std::string text;  // code page 437
  std::uint32_t colour;
};

void DrawBand(const std::vector<BandRow>& rows, std::uint32_t* pixels) {
  std::vector<std::uint32_t> band(static_cast<std::size_t>(kWidth) * kCellHeight * rows.size(),
                                  0xFF000000u);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::string& text = rows[r].text;
    for (std::size_t c = 0; c < text.size() && c < static_cast<std::size_t>(kColumns); ++c) {
      DrawGlyph(kFont8x16[static_cast<std::uint8_t>(text[c])], static_cast<int>(c) * kCellWidth,
                static_cast<int>(r) * kCellHeight, rows[r].colour, 0xFF000000u, kWidth, band);
    }
  }
  std::copy(band.begin(), band.end(), pixels);
}

}  // namespace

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

WindowConsole::WindowConsole(PollWait& wait) : ConsoleBackend(wait), wait_(wait) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  OpenVideo();
  // The picture is drawn into the window's own surface. X11 keeps that surface itself (in
  // shared memory): no renderer, no GL and its threads. Where the display has no such
  // surface (Wayland), SDL's default puts it on a renderer, the only way there.
  if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11") {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  const int scale = WindowScale();
  window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kWidth * scale, kHeight * scale, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) {
    const auto failure = SdlFailure("no window can be opened");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw failure;
  }
  SDL_SetWindowMinimumSize(window_, kWidth / 4, kHeight / 4);
  SDL_StartTextInput();
  WatchDisplay();
}

// Events reach SDL through the X connection, so the wait sleeps on it; the events are taken
// after every wait and every frame drawn, so that none waits in Xlib's own queue unseen.
// A broken connection (the server gone, the window killed) would have Xlib end the process
// there, with the capture and the files unfinished. Instead the program ends from the call
// that met it, as after a fatal error, closing what it can: Xlib and SDL are not to go on
// with a dead display, so the end is thrown from Xlib's exit handler, whose callers have
// released the display's lock, and nothing of SDL's video is called again.
void WindowConsole::WatchDisplay() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  XSetIOErrorHandler([](Display*) { return 0; });  // the line is the program's own
  XSetIOErrorExitHandler(
      display,
      [](Display*, void* console) {
        static_cast<WindowConsole*>(console)->OnConnectionLost();
        throw ProgramExit{kExitFatal};
      },
      this);
  displaySource_ = wait_.Watch(ConnectionNumber(display), [this](bool) { GatherKeys(); });
}

void WindowConsole::OnConnectionLost() {
  connectionLost_ = true;
  if (displaySource_) wait_.SetWatched(*displaySource_, false);
  notices_.push_back("the window's connection to the X server was lost");
  EndProgram(kExitFatal);
}

WindowConsole::~WindowConsole() { Restore(); }

// After a broken connection SDL would wait for the server's answers forever: the window is
// left to the process's end.
void WindowConsole::Restore() {
  if (window_ == nullptr) return;
  if (displaySource_) wait_.SetWatched(*displaySource_, false);
  if (!connectionLost_) {
    if (picture_ != nullptr) SDL_FreeSurface(picture_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  picture_ = nullptr;
  window_ = nullptr;
  for (const auto& text : notices_) NoticeOnStderr(text);
}

// The title shows the last notice while the program runs, and so does the band below the
// picture, wrapped; stderr has them all at the end.
void WindowConsole::Notify(const std::string& text) {
  notices_.push_back(text);
  if (!Showing()) return;
  SDL_SetWindowTitle(window_, (std::string(kTitle) + ": " + text).c_str());
  FitBand();
  Render();
}

void WindowConsole::ShowCaption(const std::string& line) {
  captionsOn_ = true;
  caption_ = line;
  if (!Showing()) return;
  FitBand();
  Render();
}

// The band's rows: the caption's last rows, then the last notice, each wrapped at 80
// columns.
std::vector<std::string> WindowConsole::CaptionRows() const {
  if (!captionsOn_) return {};
  std::vector<std::string> rows = WrapText(caption_, kColumns);
  if (rows.size() > kCaptionRows) rows.erase(rows.begin(), rows.end() - kCaptionRows);
  rows.resize(kCaptionRows);
  return rows;
}

std::vector<std::string> WindowConsole::NoticeRows() const {
  if (notices_.empty()) return {};
  return WrapText(codePage_.FromUtf8("votri: " + notices_.back()), kColumns);
}

int WindowConsole::BandRows() const {
  return static_cast<int>(CaptionRows().size() + NoticeRows().size());
}

// The window grows by the rows the band gains, at the picture's scale; in full screen the
// picture makes room.
void WindowConsole::FitBand() {
  const int rows = BandRows();
  if (rows == bandRows_) return;
  if (!fullScreen_) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    const int scale = std::max(1, PicturePlace(width, height, bandRows_).w / kWidth);
    SDL_SetWindowSize(window_, width, height + (rows - bandRows_) * kCellHeight * scale);
  }
  bandRows_ = rows;
}

// Drawing: the frame is composed anew when the screen has changed, and sent only when it
// differs from the one shown.

void WindowConsole::Present() {
  if (!Showing() || screen_ == nullptr) return;
  const bool editing = screen_->editing();
  if (screen_->changes() != composedChanges_ || editing != composedEditing_ || frame_.empty()) {
    composedChanges_ = screen_->changes();
    composedEditing_ = editing;
    ComposeFrame(*screen_, editing, frame_);
    if (frame_ != shown_) {
      shown_ = frame_;
      Render();
    }
  }
  GatherKeys();
}

// The frame with the band below it, in the window's pixel format, scaled into the window
// with black around it.
void WindowConsole::Render() {
  if (shown_.empty()) return;
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (target == nullptr) return;
  const int height = kHeight + bandRows_ * kCellHeight;
  if (picture_ == nullptr || picture_->format->format != target->format->format ||
      picture_->h != height) {
    if (picture_ != nullptr) SDL_FreeSurface(picture_);
    picture_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, height, 32, target->format->format);
    if (picture_ == nullptr) return;
  }
  composed_.resize(static_cast<std::size_t>(kWidth) * height);
  std::copy(shown_.begin(), shown_.end(), composed_.begin());
  std::vector<BandRow> band;
  for (auto& text : CaptionRows()) band.push_back({std::move(text), kCaptionColour});
  for (auto& text : NoticeRows()) band.push_back({std::move(text), kNoticeColour});
  band.resize(static_cast<std::size_t>(bandRows_), {"", kNoticeColour});
  DrawBand(band, composed_.data() + shown_.size());
  SDL_ConvertPixels(kWidth, height, SDL_PIXELFORMAT_ARGB8888, composed_.data(),
                    kWidth * static_cast<int>(sizeof(std::uint32_t)), picture_->format->format,
                    picture_->pixels, picture_->pitch);
  SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
  SDL_Rect place = SdlPicturePlace(target->w, target->h, bandRows_);
  SDL_BlitScaled(picture_, nullptr, target, &place);
  SDL_UpdateWindowSurface(window_);
}

void WindowConsole::ToggleFullScreen() {
  const bool wanted = !fullScreen_;
  if (SDL_SetWindowFullscreen(window_, wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
    fullScreen_ = wanted;
  }
  Render();
}

// The window's own events: Alt+Enter, a new size, a part to draw again. True when taken.
bool WindowConsole::HandleWindowEvent(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN && IsFullScreenToggle(event.key)) {
    if (event.key.repeat == 0) ToggleFullScreen();
    return true;
  }
  if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                        event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
    Render();
    return true;
  }
  return false;
}

// Keys.

void WindowConsole::AwaitKeys(std::optional<HostWait::Clock::time_point> deadline) {
  if (!displaySource_) {
    const auto check = HostWait::Clock::now() + kEventCheck;
    deadline = deadline ? std::min(*deadline, check) : check;
  }
  ConsoleBackend::AwaitKeys(deadline);
}

void WindowConsole::GatherKeys() {
  if (!Showing()) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
}

// A closed window ends the program as the end of input does, and breaks off a sound.
void WindowConsole::Handle(const SDL_Event& event) {
  if (HandleWindowEvent(event)) return;
  switch (event.type) {
    case SDL_QUIT: UserLeft(); break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) UserLeft();
      break;
    case SDL_TEXTINPUT:
      for (char ch : codePage_.FromUtf8(event.text.text)) QueueKey(std::string(1, ch));
      break;
    case SDL_KEYDOWN:
      if (auto key = PcKeyForSdlKey(event.key.keysym.sym, event.key.keysym.mod); !key.empty()) {
        QueueKey(key);
      }
      break;
    default: break;
  }
}

}  // namespace votri
