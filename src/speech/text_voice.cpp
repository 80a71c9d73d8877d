/*
 * Turns text into words and plays them in order, keeping one reader across calls so that a closing
 * pause reaches the next text.
 */
#include "speech/text_voice.h"

#include <utility>

#include "speech/letter_rules.h"
#include "speech/speech.h"

namespace votri {

void TextVoice::Say(std::string_view text) {
  for (const TextWord& word : reader_.Read(text)) {
    SayPause(word.before);
    if (!speech_.SayListedWord(word.word)) speech_.PlayCodes(SpellByRules(word.word));
    SayPauseWord();
  }
}

WordSet TextVoice::WordsToLookUp(std::string_view text) {
  WordSet words{std::string(kPauseWord)};
  // A fresh reader leaves the pause held in reader_ untouched; the words do not depend on it.
  for (TextWord& word : TextReader().Read(text)) words.insert(std::move(word.word));
  return words;
}

void TextVoice::SayPause(Pause pause) {
  // A comma between two words gives 13 plays: one after the earlier word, 12 here.
  const int plays = pause == Pause::kLong    ? kLongPauseWords
                    : pause == Pause::kShort ? kShortPauseWords
                                             : 0;
  for (int i = 0; i < plays; ++i) SayPauseWord();
}

// A list without the pause word gives no pause.
void TextVoice::SayPauseWord() { speech_.SayListedWord(kPauseWord); }

}  // namespace votri
