/*
 * Drives a real WindowConsole without a display: the tests push events into SDL's queue, then
 * check which keys the console's calls return for them. Everything runs on one thread, so events
 * must be pushed before a call that waits for them.
 */
#include "host/screen/window_console.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace votri {
namespace {

using namespace std::chrono_literals;

// The window on SDL's display-less video driver; events are pushed as a user's would come.
class WindowConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the window is built, since SDL picks its video driver on initialisation; the 1
    // overrides a value already in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    try {
      window_ = std::make_unique<WindowConsole>(wait_);
    } catch (const std::runtime_error& e) {
      GTEST_SKIP() << e.what();
    }
    window_->Attach(screen_);
  }

  static void PushText(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // The zeroed event and the size less one keep the text NUL-terminated.
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    SDL_PushEvent(&event);
  }
  static void PushKey(SDL_Keycode key, std::uint16_t modifiers = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    SDL_PushEvent(&event);
  }

  // Declared in order of dependence, so window_ is destroyed before the screen and the wait it was
  // given.
  SignalWatch signals_;
  PollWait wait_{signals_};
  Screen screen_;
  std::unique_ptr<WindowConsole> window_;
};

TEST_F(WindowConsoleTest, TextAndKeyPressesBecomeKeys) {
  PushText("aé");
  PushKey(SDLK_a);  // typed as text already
  PushKey(SDLK_LEFT);
  PushKey(SDLK_c, KMOD_LCTRL);
  EXPECT_EQ(window_->WaitKey(), "a");
  EXPECT_EQ(window_->WaitKey(), "\x82");
  // The length is explicit because the leading NUL would otherwise end the string.
  EXPECT_EQ(window_->WaitKey(), std::string("\0\x4B", 2));
  EXPECT_EQ(window_->WaitKey(), "\x03");
  EXPECT_EQ(window_->PollKey(), "");
}

// Alt+Enter switches to full screen and back; the program never sees it as an Enter.
TEST_F(WindowConsoleTest, AltEnterIsNoKey) {
  PushKey(SDLK_RETURN, KMOD_LALT);
  PushKey(SDLK_RETURN, KMOD_RALT);
  PushKey(SDLK_RETURN);
  EXPECT_EQ(window_->WaitKey(), "\r");
  EXPECT_EQ(window_->PollKey(), "");
}

TEST_F(WindowConsoleTest, KeyWaitingLeavesTheKeyAndDiscardDropsIt) {
  EXPECT_FALSE(window_->KeyWaiting(10ms));
  PushText("x");
  // The hour shows that a waiting key ends the wait early.
  EXPECT_TRUE(window_->KeyWaiting(1h));
  EXPECT_EQ(window_->PollKey(), "x");
  PushText("yz");
  window_->DiscardTypeAhead();
  EXPECT_EQ(window_->PollKey(), "");
}

TEST_F(WindowConsoleTest, ClosingTheWindowEndsTheInput) {
  PushText("k");
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // The key typed before the close is still delivered.
  EXPECT_EQ(window_->WaitKey(), "k");
  EXPECT_THROW(window_->WaitKey(), InputEnded);
  EXPECT_THROW(window_->KeyWaiting(1h), InputEnded);
}

}  // namespace
}  // namespace votri
