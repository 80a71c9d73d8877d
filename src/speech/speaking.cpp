// Speaking a phrase: cutting it into words at blanks and playing each word's sound codes.
#include <string>

#include "runtime/console.h"
#include "runtime/dos.h"
#include "runtime/text_case.h"
#include "sound/wave_player.h"
#include "speech/speech.h"

namespace votri {
namespace {

// Appended to every phrase; holds lower-case letters, so no upper-cased word equals it.
constexpr std::string_view kEndMarker = "EnDoFwAvEpHrAsE!";

// A phrase as the captions are told it: it ends however the speaking ends.
class SpokenPhrase {
 public:
  explicit SpokenPhrase(Captions& captions) : captions_(captions) { captions_.PhraseBegins(); }
  ~SpokenPhrase() { captions_.PhraseEnds(); }
  SpokenPhrase(const SpokenPhrase&) = delete;
  SpokenPhrase& operator=(const SpokenPhrase&) = delete;
  void Word(std::string_view word) { captions_.WordBegins(word); }

 private:
  Captions& captions_;
};

}  // namespace

bool IsUpper(std::string_view text) { return text == UpperCase(text); }

std::string SoundFileName(char code) {
  const std::string base(1, code);
  return (IsUpper(base) ? "c" + base : base) + ".wav";
}

Speech::Speech(Console& console, Dos& dos, WavePlayer& player)
    : console_(console), dos_(dos), player_(player) {}

// The word list's files are the program's own: no SAVE may write over them.
void Speech::LoadWordList(const std::string& dosPath) {
  dos_.KeepFromOutput(dosPath);
  dos_.KeepFromOutput(std::string(kTaughtWordsPath));
  words_ = votri::LoadWordList(dos_, dosPath);
}

// The rest of the phrase is trimmed after every word but not before the first, so a
// leading blank gives an empty first word while runs of blanks give none. The captions
// have each word as the phrase gives it, before it is said (or taught).
void Speech::Speak(std::string_view phrase) {
  const std::string marked = UpperCase(phrase) + " " + std::string(kEndMarker);
  std::string_view rest = marked;
  SpokenPhrase captioned(console_.captions());
  while (WordList::Trimmed(rest) != kEndMarker) {
    const auto blank = rest.find(' ');
    const std::string_view word = WordList::Trimmed(rest.substr(0, blank + 1));
    if (!word.empty()) {
      captioned.Word(phrase.substr(static_cast<std::size_t>(word.data() - marked.data()),
                                   word.size()));
    }
    SayWord(word);
    rest = WordList::Trimmed(rest.substr(blank));
    SayWord(kPauseWord);
  }
}

void Speech::SayWord(std::string_view word) {
  if (!SayListedWord(UpperCase(word))) TeachWord(LowerCase(word));
}

bool Speech::SayListedWord(std::string_view word) {
  const std::optional<int> record = FindWord(word);
  if (!record) return false;
  PlayCodes(words_.Codes(*record));
  return true;
}

void Speech::PlayCodes(std::string_view codes) {
  for (char code : codes) {
    if (code == ' ') break;
    player_.PlayWave(SoundFileName(code));
  }
}

}  // namespace votri
