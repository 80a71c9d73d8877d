#pragma once
// The voice for any text: each word as the word list spells it, or by the letter rules
// when the list lacks it (never through the teaching dialogue), the pause word after
// every word as in the program's phrases, and more of it where the text pauses.
#include <string_view>

#include "speech/text_words.h"
#include "speech/word_list.h"

namespace votri {

class Speech;

class TextVoice {
 public:
  // The pause word's plays before a word after a short pause (a comma) or a long one (a
  // full stop, a line end), besides the one after every word: about 150 and 360 ms.
  static constexpr int kShortPauseWords = 12;
  static constexpr int kLongPauseWords = 30;

  explicit TextVoice(Speech& speech) : speech_(speech) {}

  // Every word Say looks up in the list to speak the text, the pause word among them.
  static WordSet WordsToLookUp(std::string_view text);

  // Speaks the text; the pauses of its punctuation come between its words, and between
  // its last word and the next text's first.
  void Say(std::string_view text);
  // A line of text ended: a long pause before the next word, if one comes.
  void EndLine() { reader_.EndLine(); }

 private:
  void SayPause(Pause pause);
  void SayPauseWord();

  Speech& speech_;
  TextReader reader_;
};

}  // namespace votri
