#pragma once
// What is being said, for captions. The speech tells each phrase it speaks and each word of
// it just before the word's first sound is played; the console tells each key a prompt
// takes. A host shows a word once the sound played before it has been heard, so that the
// word appears with its first sound; the phrase stays until the next one is heard or a
// prompt takes a key.
#include <string_view>

namespace votri {

class Captions {
 public:
  virtual ~Captions() = default;
  // A phrase begins: its words follow, and its first word replaces the caption shown.
  virtual void PhraseBegins() = 0;
  // The next word of the phrase as it was given (a word about to be taught, as typed).
  virtual void WordBegins(std::string_view word) = 0;
  // The phrase has been played to its end, or given up (a break, an error).
  virtual void PhraseEnds() = 0;
  // A prompt took a key: outside a phrase, the caption shown goes.
  virtual void KeyTaken() = 0;
};

// Where nothing shows captions.
class NoCaptions final : public Captions {
 public:
  void PhraseBegins() override {}
  void WordBegins(std::string_view) override {}
  void PhraseEnds() override {}
  void KeyTaken() override {}
};

}  // namespace votri
