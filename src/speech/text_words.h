#pragma once
// Text as people write it, read as words for the voice: case-free words, numbers as
// words, and the pauses that punctuation and line ends make between words.
#include <string>
#include <string_view>
#include <vector>

namespace votri {

enum class Pause { kNone, kShort, kLong };

struct TextWord {
  Pause before;      // the pause between this word and the one before it
  std::string word;  // upper case
};

class TextReader {
 public:
  // The words of the next piece of text, in order. A word is a run of letters with
  // apostrophes between them; a number is read as its words ("3.5" THREE POINT FIVE, "2nd"
  // SECOND, "1990s" NINETEEN NINETIES, "-4" MINUS FOUR); "%", "&", "+" and "@" are read as words. A comma, semicolon,
  // colon or bracket makes a short pause before the next word, a full stop, question mark
  // or exclamation mark a long one. Every other character only parts words; bytes of
  // other scripts are skipped.
  std::vector<TextWord> Read(std::string_view text);
  // A line ended: a long pause before the next word, if one comes.
  void EndLine() { Hold(Pause::kLong); }

 private:
  // Pauses come only between words: none before the first.
  void Hold(Pause pause);
  void Add(std::string_view words, std::vector<TextWord>& out);

  Pause pending_ = Pause::kNone;
  bool started_ = false;
};

}  // namespace votri
