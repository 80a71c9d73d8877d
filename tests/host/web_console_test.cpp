#include "host/web/web_console.h"

#include <gtest/gtest.h>

#include <tuple>

#include "host/screen/pc_keys.h"
#include "host/screen/picture.h"
#include "host/screen/poll_wait.h"

namespace votri {
namespace {

using namespace std::chrono_literals;

TEST(WebKeys, KeyNamesBecomePcKeys) {
  const Cp437 codePage;
  const WebModifiers none;
  const WebModifiers ctrl{.ctrl = true};
  const WebModifiers alt{.alt = true};
  const WebModifiers altGr{.ctrl = true, .alt = true};
  const std::tuple<std::string_view, WebModifiers, std::string> cases[] = {
      {"a", none, "a"},
      {"A", none, "A"},
      {" ", none, " "},
      {"é", none, "\x82"},
      {"€", none, ""},  // the code page lacks it
      {"Enter", none, "\r"},
      {"Backspace", none, "\b"},
      {"Tab", none, "\t"},
      {"Escape", none, "\x1b"},
      {"ArrowLeft", none, ExtendedKey(kScanLeft)},
      {"ArrowRight", none, ExtendedKey(kScanRight)},
      {"ArrowUp", none, ExtendedKey(kScanUp)},
      {"ArrowDown", none, ExtendedKey(kScanDown)},
      {"Home", none, ExtendedKey(kScanHome)},
      {"End", none, ExtendedKey(kScanEnd)},
      {"Delete", none, ExtendedKey(kScanDelete)},
      {"F1", none, ExtendedKey(kScanF1)},
      {"F10", none, ExtendedKey(kScanF1 + 9)},
      {"F12", none, ExtendedKey(kScanF12)},
      {"F13", none, ""},
      {"c", ctrl, "\x03"},
      {"C", ctrl, "\x03"},  // with Shift or Caps Lock
      {"z", ctrl, "\x1a"},
      {"1", ctrl, ""},
      {"@", altGr, "@"},  // AltGr types the character
      {"Enter", alt, ""},  // full screen
      {"Shift", none, ""},
      {"Control", ctrl, ""},
      {"Dead", none, ""},
      {"Unidentified", none, ""},
      {"a", WebModifiers{.meta = true}, ""},
  };
  for (const auto& [key, modifiers, pc] : cases) {
    EXPECT_EQ(PcKeyForWebKey(key, modifiers, codePage), pc)
        << key << " ctrl=" << modifiers.ctrl << " alt=" << modifiers.alt;
  }
  EXPECT_TRUE(IsWebFullScreenToggle("Enter", alt));
  EXPECT_FALSE(IsWebFullScreenToggle("Enter", none));
  EXPECT_FALSE(IsWebFullScreenToggle("Enter", altGr));
}

class RecordingPage : public PageView {
 public:
  void ShowPicture(std::span<const std::uint8_t> rgba) override {
    pictures.emplace_back(rgba.begin(), rgba.end());
  }
  void ShowText(const std::string& lines) override { texts.push_back(lines); }
  void ShowNotice(const std::string& text) override { notices.push_back(text); }
  void ShowCaption(const std::string& line) override { captions.push_back(line); }

  std::vector<std::vector<std::uint8_t>> pictures;
  std::vector<std::string> texts;
  std::vector<std::string> notices;
  std::vector<std::string> captions;
};

class WebConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { console_.Attach(screen_); }
  void Type(std::string_view key, WebModifiers modifiers = {}) {
    EXPECT_TRUE(console_.OnPageKey(key, modifiers)) << key;
  }

  SignalWatch signals_;
  PollWait wait_{signals_};
  Screen screen_;
  RecordingPage page_;
  WebConsole console_{page_, wait_};
};

// The picture reaches the page as the window composes it, in the canvas's byte order, and
// only when it has changed; the text likewise.
TEST_F(WebConsoleTest, PictureAndTextAreSentWhenTheyChange) {
  screen_.SetPixel(100, 200, 4);  // red, under no text
  screen_.Put('H');
  screen_.Put(0xC9);  // a box corner
  console_.Present();
  ASSERT_EQ(page_.pictures.size(), 1u);
  std::vector<std::uint32_t> frame;
  ComposeFrame(screen_, false, frame);
  const auto& rgba = page_.pictures[0];
  ASSERT_EQ(rgba.size(), frame.size() * 4);
  for (std::size_t i = 0; i < frame.size(); ++i) {
    const std::uint32_t pixel = rgba[4 * i] << 16 | rgba[4 * i + 1] << 8 | rgba[4 * i + 2] |
                                std::uint32_t{rgba[4 * i + 3]} << 24;
    ASSERT_EQ(pixel, frame[i]) << "pixel " << i;
  }
  const std::size_t red = (200 * 640 + 100) * 4;
  EXPECT_EQ(std::vector<std::uint8_t>(rgba.begin() + red, rgba.begin() + red + 4),
            (std::vector<std::uint8_t>{0xAA, 0, 0, 0xFF}));
  ASSERT_EQ(page_.texts.size(), 1u);
  EXPECT_EQ(page_.texts[0], "H╔" + std::string(kRows, '\n'));  // 30 lines

  console_.Present();  // nothing new
  EXPECT_EQ(page_.pictures.size(), 1u);
  EXPECT_EQ(page_.texts.size(), 1u);

  screen_.SetCursor(5, 5);  // a change the picture does not show while no line is typed
  console_.Present();
  EXPECT_EQ(page_.pictures.size(), 1u);

  screen_.SetPixel(0, 479, 2);  // a drawing changes the picture, not the text
  console_.Present();
  EXPECT_EQ(page_.pictures.size(), 2u);
  EXPECT_EQ(page_.texts.size(), 1u);

  screen_.BeginEdit();  // the cursor shows while a line is typed
  console_.Present();
  EXPECT_EQ(page_.pictures.size(), 3u);
  EXPECT_EQ(page_.texts.size(), 1u);
}

TEST_F(WebConsoleTest, KeysComeInOrderAndCtrlCBreaksAheadOfThem) {
  Type("a");
  EXPECT_FALSE(console_.OnPageKey("Shift", {}));  // no key: the page leaves it to the browser
  Type("ArrowLeft");
  Type("c", {.ctrl = true});
  EXPECT_TRUE(console_.BreakRequested());
  EXPECT_FALSE(console_.BreakRequested());  // once
  EXPECT_EQ(console_.KeyWaiting(0ms), "a");  // left waiting
  EXPECT_EQ(console_.WaitKey(), "a");
  EXPECT_EQ(console_.PollKey(), ExtendedKey(kScanLeft));
  EXPECT_EQ(console_.PollKey(), "");
  EXPECT_EQ(console_.KeyWaiting(10ms), std::nullopt);
  Type("b");
  console_.DiscardTypeAhead();
  EXPECT_EQ(console_.PollKey(), "");
}

// Notices and captions go to lines of their own, never into the grid's text.
TEST_F(WebConsoleTest, NoticesAndCaptionsStandOutsideTheGrid) {
  console_.Notify("no audio device; going on without sound");
  console_.ShowCaption("HELLO THERE");
  console_.ShowCaption("");
  EXPECT_EQ(page_.notices, std::vector<std::string>{"no audio device; going on without sound"});
  EXPECT_EQ(page_.captions, (std::vector<std::string>{"HELLO THERE", ""}));
  console_.Present();
  EXPECT_EQ(page_.texts, std::vector<std::string>{std::string(kRows, '\n')});
}

// At the end the page shows the last screen and says, once, that the program has ended.
TEST_F(WebConsoleTest, TheEndIsShownOnce) {
  screen_.Put('X');
  console_.Restore();
  console_.Restore();
  EXPECT_EQ(page_.texts, std::vector<std::string>{"X" + std::string(kRows, '\n')});
  EXPECT_EQ(page_.notices,
            std::vector<std::string>{"the program has ended; reload the page to start it again"});
}

}  // namespace
}  // namespace votri
