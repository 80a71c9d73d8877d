#include "app/help.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/console.h"
#include "runtime/screen.h"
#include "support/help_pages.h"
#include "speech/speaker.h"

namespace votri::testing {
namespace {

using Rows = std::vector<std::string>;

Rows ScreenRows(const Screen& screen) {
  Rows rows;
  for (int r = 0; r < kRows; ++r) rows.push_back(screen.RowText(r));
  return rows;
}

// A keyboard that photographs the screen whenever the program takes a key, so each
// pause shows the page as it stands.
class PageCamera : public Keyboard {
 public:
  explicit PageCamera(const Screen& screen) : screen_(screen) {}
  std::string WaitKey() override {
    shots.push_back(ScreenRows(screen_));
    return " ";
  }
  std::string PollKey() override { return WaitKey(); }
  std::optional<std::string> KeyWaiting(std::chrono::milliseconds) override { return " "; }
  std::vector<Rows> shots;

 private:
  const Screen& screen_;
};

// A voice that notes what the screen showed while it spoke.
class WitnessSpeaker : public Speaker {
 public:
  explicit WitnessSpeaker(const Screen& screen) : screen_(screen) {}
  void Speak(std::string_view phrase) override {
    phrases.emplace_back(phrase);
    screenWhileSpeaking = ScreenRows(screen_);
  }
  std::vector<std::string> phrases;
  Rows screenWhileSpeaking;

 private:
  const Screen& screen_;
};

// The page followed by the pause line, then blank rows to the bottom.
Rows PausedPage(const Rows& page) {
  Rows rows = page;
  rows.push_back(kPausePrompt);
  rows.resize(kRows);
  return rows;
}

TEST(HelpScreen, ShowsBothPagesRowByRowThenLeavesAClearScreen) {
  Screen screen;
  PageCamera keys(screen);
  Console console(screen, keys);
  WitnessSpeaker speaker(screen);
  console.PrintLine("");
  console.PrintLine("Name/Help/Dump/Sort/Load/Save/Analyse/Stop? HELP");

  ShowHelp(console, speaker);

  ASSERT_EQ(keys.shots.size(), 2u);
  EXPECT_EQ(keys.shots[0], PausedPage(HelpPageOne()));
  EXPECT_EQ(keys.shots[1], PausedPage(HelpPageTwo()));
  EXPECT_EQ(ScreenRows(screen), Rows(kRows));
  EXPECT_EQ(screen.row(), 0);
  EXPECT_EQ(screen.column(), 0);
}

TEST(HelpScreen, SpeaksItsSentenceWhileThePreviousScreenIsStillShown) {
  Screen screen;
  PageCamera keys(screen);
  Console console(screen, keys);
  WitnessSpeaker speaker(screen);
  console.PrintLine("Name/Help/Dump/Sort/Load/Save/Analyse/Stop? HELP");

  ShowHelp(console, speaker);

  EXPECT_EQ(speaker.phrases, std::vector<std::string>{kHelpSentence});
  ASSERT_FALSE(speaker.screenWhileSpeaking.empty());
  EXPECT_EQ(speaker.screenWhileSpeaking[0], "Name/Help/Dump/Sort/Load/Save/Analyse/Stop? HELP");
}

}  // namespace
}  // namespace votri::testing
