// The captions a console is given: words shown once the sound before them is heard, a
// phrase replacing the last, the caption gone at a prompt's key.
#include "host/screen/caption_track.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace votri {
namespace {

// Writes down each caption shown, and "|" where a phrase ended.
class RecordingView : public CaptionView {
 public:
  void ShowCaption(const std::string& line) override { shown.push_back(line); }
  void CaptionEnded() override { shown.push_back("|"); }
  std::vector<std::string> shown;
};

using Shown = std::vector<std::string>;

class CaptionTrackTest : public ::testing::Test {
 protected:
  // A phrase whose every word plays 100 frames.
  void Say(std::initializer_list<const char*> words) {
    track.PhraseBegins();
    for (const char* word : words) {
      track.WordBegins(word);
      played += 100;
    }
    track.PhraseEnds();
  }
  void Hear(std::uint64_t frames) {
    heard = frames;
    track.CatchUp();
  }

  std::uint64_t played = 0;
  std::uint64_t heard = 0;
  RecordingView view;
  CaptionTrack track{view, {[this] { return played; }, [this] { return heard; }}};
  void SetUp() override { view.shown.clear(); }  // the empty caption it starts with
};

TEST_F(CaptionTrackTest, AWordShowsWhenTheSoundBeforeItHasBeenHeard) {
  heard = 0;
  Say({"I", "AM", "VOTRI"});
  EXPECT_EQ(view.shown, (Shown{"I"}));  // nothing was played before the first word
  Hear(99);
  EXPECT_EQ(view.shown, (Shown{"I"}));
  Hear(100);
  EXPECT_EQ(view.shown, (Shown{"I", "I AM"}));
  Hear(300);  // the third word, and the phrase's end
  EXPECT_EQ(view.shown, (Shown{"I", "I AM", "I AM VOTRI", "|"}));
  EXPECT_EQ(track.line(), "I AM VOTRI");
}

TEST_F(CaptionTrackTest, TheNextPhraseReplacesTheCaptionWhenItIsHeard) {
  Say({"HI"});
  Hear(100);
  Say({"GOOD", "BYE"});
  EXPECT_EQ(view.shown, (Shown{"HI", "|", "GOOD"}));
  Hear(300);
  EXPECT_EQ(view.shown, (Shown{"HI", "|", "GOOD", "GOOD BYE", "|"}));
}

// A key at a prompt takes the caption away; what was still to be heard shows before.
TEST_F(CaptionTrackTest, APromptKeyTakesTheCaptionAway) {
  Say({"HI", "THERE"});
  track.KeyTaken();
  EXPECT_EQ(view.shown, (Shown{"HI", "HI THERE", "|", ""}));
  EXPECT_EQ(track.line(), "");
  track.KeyTaken();  // nothing more to take away
  EXPECT_EQ(view.shown.size(), 4u);
  Hear(200);
  Say({"OK"});
  EXPECT_EQ(view.shown.back(), "OK");
}

// Keys a dialogue inside a phrase takes (teaching a word) leave the caption.
TEST_F(CaptionTrackTest, KeysWithinAPhraseLeaveIt) {
  track.PhraseBegins();
  track.WordBegins("ZORP");
  track.KeyTaken();
  track.WordBegins("HI");
  track.PhraseEnds();
  EXPECT_EQ(view.shown, (Shown{"ZORP", "ZORP HI", "|"}));
}

TEST_F(CaptionTrackTest, APhraseWithoutWordsShowsNothing) {
  Say({});
  Hear(100);
  EXPECT_TRUE(view.shown.empty());
}

TEST(CaptionTrackSilent, WithoutASoundEveryWordShowsAtOnce) {
  RecordingView view;
  CaptionTrack track(view);
  EXPECT_EQ(view.shown, (Shown{""}));
  track.PhraseBegins();
  track.WordBegins("ONE");
  track.WordBegins("TWO");
  track.PhraseEnds();
  EXPECT_EQ(view.shown, (Shown{"", "ONE", "ONE TWO", "|"}));
}

}  // namespace
}  // namespace votri
