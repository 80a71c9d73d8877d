#include "host/screen/caption_track.h"

namespace votri {

// The view learns at once that captions will come, so that it can keep their place.
CaptionTrack::CaptionTrack(CaptionView& view, SoundProgress sound)
    : view_(view), sound_(std::move(sound)) {
  view_.ShowCaption(line_);
}

void CaptionTrack::PhraseBegins() {
  speaking_ = true;
  Add(Step::kBegin);
}

void CaptionTrack::WordBegins(std::string_view word) { Add(Step::kWord, word); }

void CaptionTrack::PhraseEnds() {
  speaking_ = false;
  Add(Step::kEnd);
}

// What still waits to be heard is shown first: the few milliseconds of sound it waits for
// cannot make a caption appear after the key that follows it.
void CaptionTrack::KeyTaken() {
  if (speaking_) return;
  for (; !waiting_.empty(); waiting_.pop_front()) Show(waiting_.front());
  fresh_ = true;
  if (line_.empty()) return;
  line_.clear();
  view_.ShowCaption(line_);
}

void CaptionTrack::CatchUp() {
  if (waiting_.empty()) return;
  const std::uint64_t heard = Heard();
  for (; !waiting_.empty() && waiting_.front().heardAt <= heard; waiting_.pop_front()) {
    Show(waiting_.front());
  }
}

void CaptionTrack::Add(Step step, std::string_view word) {
  waiting_.push_back({Played(), step, std::string(word)});
  CatchUp();
}

void CaptionTrack::Show(const Waiting& waiting) {
  switch (waiting.step) {
    case Step::kBegin: fresh_ = true; break;
    case Step::kWord:
      line_ = fresh_ ? waiting.word : line_ + " " + waiting.word;
      fresh_ = false;
      view_.ShowCaption(line_);
      break;
    case Step::kEnd:
      if (!fresh_) view_.CaptionEnded();
      break;
  }
}

}  // namespace votri
