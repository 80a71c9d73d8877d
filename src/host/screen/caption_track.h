#pragma once
// The captions as a console shows them. The speech's words wait, each with the point the
// sound had reached when it was reported, until that much has been heard: then the word
// joins the caption, so that it appears with its first sound. A phrase's first word starts
// the caption anew; a key taken at a prompt, outside a phrase, takes the caption away.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/captions.h"

namespace votri {

// How a console shows the captions.
class CaptionView {
 public:
  virtual ~CaptionView() = default;
  // The caption now: the words of the phrase heard so far, one blank between them; the
  // empty text before the first and once it has gone.
  virtual void ShowCaption(const std::string& line) = 0;
  // The phrase shown has been heard to its end.
  virtual void CaptionEnded() {}
};

// Where the sound stands, on one scale: how much has been played, and how much heard.
struct SoundProgress {
  std::function<std::uint64_t()> played;
  std::function<std::uint64_t()> heard;
};

class CaptionTrack final : public Captions {
 public:
  // Shows the empty caption. Without a sound's progress, every word shows at once.
  explicit CaptionTrack(CaptionView& view, SoundProgress sound = {});

  void PhraseBegins() override;
  void WordBegins(std::string_view word) override;
  void PhraseEnds() override;
  void KeyTaken() override;

  // Shows what has been heard by now; the host calls it whenever the sound has gone on.
  void CatchUp();

  const std::string& line() const { return line_; }

 private:
  enum class Step { kBegin, kWord, kEnd };
  struct Waiting {
    std::uint64_t heardAt;
    Step step;
    std::string word;
  };

  void Add(Step step, std::string_view word = {});
  std::uint64_t Played() const { return sound_.played ? sound_.played() : 0; }
  std::uint64_t Heard() const { return sound_.heard ? sound_.heard() : 0; }
  void Show(const Waiting& waiting);

  CaptionView& view_;
  SoundProgress sound_;
  std::deque<Waiting> waiting_;
  bool speaking_ = false;  // between a phrase's beginning and its end, as reported
  bool fresh_ = true;      // the next word starts the caption anew
  std::string line_;
};

}  // namespace votri
