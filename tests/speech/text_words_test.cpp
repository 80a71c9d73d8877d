// Text as people write it, read as the voice's words: numbers, punctuation, case and the
// characters that cannot be spoken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "speech/text_words.h"

namespace votri {
namespace {

// The words read from the texts, one after the other, "," before a word after a short
// pause and "." after a long one.
std::string Heard(const std::vector<std::string>& texts) {
  // One reader serves all the texts, because a pause left waiting at the end of one belongs to the
  // first word of the next.
  TextReader reader;
  std::string heard;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) reader.EndLine();
    for (const TextWord& word : reader.Read(texts[i])) {
      if (!heard.empty()) heard += ' ';
      // The pause is stored with the word that follows it, so the mark is written before that
      // word: "Hello, world" is heard as "HELLO , WORLD".
      if (word.before == Pause::kShort) heard += ", ";
      if (word.before == Pause::kLong) heard += ". ";
      heard += word.word;
    }
  }
  return heard;
}

struct Case {
  const char* text;
  const char* heard;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show a failing parameter as
// its text.
void PrintTo(const Case& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class ReadText : public ::testing::TestWithParam<Case> {};

TEST_P(ReadText, GivesTheWordsAndPauses) {
  EXPECT_EQ(Heard({GetParam().text}), GetParam().heard) << GetParam().text;
}

// Four plain digits may be read as a year: 1905 is NINETEEN OH FIVE, yet 1066 and 2005 are read as
// counts, and so is 1,999 because of its comma. Twelve digits still make a number, while thirteen,
// or a leading zero as in 007, are read digit by digit. A hyphen is MINUS in "-4" but only parts
// the numbers in "3-4". Endings such as st, th and s change the last number word; letters that
// form no such ending, as in 2sx, become a word of their own.
INSTANTIATE_TEST_SUITE_P(Numbers, ReadText, ::testing::Values(
    Case{"0", "ZERO"},
    Case{"7", "SEVEN"},
    Case{"13", "THIRTEEN"},
    Case{"42", "FORTY TWO"},
    Case{"90", "NINETY"},
    Case{"100", "ONE HUNDRED"},
    Case{"115", "ONE HUNDRED FIFTEEN"},
    Case{"999", "NINE HUNDRED NINETY NINE"},
    Case{"1999", "NINETEEN NINETY NINE"},
    Case{"1905", "NINETEEN OH FIVE"},
    Case{"1900", "NINETEEN HUNDRED"},
    Case{"2000", "TWO THOUSAND"},
    Case{"2005", "TWO THOUSAND FIVE"},
    Case{"1066", "ONE THOUSAND SIXTY SIX"},
    Case{"1,999", "ONE THOUSAND NINE HUNDRED NINETY NINE"},
    Case{"12345", "TWELVE THOUSAND THREE HUNDRED FORTY FIVE"},
    Case{"1,000,000", "ONE MILLION"},
    Case{"2,500,000,017", "TWO BILLION FIVE HUNDRED MILLION SEVENTEEN"},
    Case{"999999999999", "NINE HUNDRED NINETY NINE BILLION NINE HUNDRED NINETY NINE MILLION "
                         "NINE HUNDRED NINETY NINE THOUSAND NINE HUNDRED NINETY NINE"},
    Case{"1234567890123", "ONE TWO THREE FOUR FIVE SIX SEVEN EIGHT NINE ZERO ONE TWO THREE"},
    Case{"007", "ZERO ZERO SEVEN"},
    Case{"3.5", "THREE POINT FIVE"},
    Case{"0.25", "ZERO POINT TWO FIVE"},
    Case{"1,000.05", "ONE THOUSAND POINT ZERO FIVE"},
    Case{"-4", "MINUS FOUR"},
    Case{"3-4", "THREE FOUR"},
    Case{"1st 2nd 3rd 4th", "FIRST SECOND THIRD FOURTH"},
    Case{"12th 21st 40th 100th", "TWELFTH TWENTY FIRST FORTIETH ONE HUNDREDTH"},
    Case{"3pm", "THREE PM"},
    Case{"the 1990s, '80s and 1900s", "THE NINETEEN NINETIES , EIGHTIES AND NINETEEN HUNDREDS"},
    Case{"6s 3.5s 2sx", "SIXES THREE POINT FIVE S TWO SX"},
    Case{"x1y", "X ONE Y"},
    Case{"100%", "ONE HUNDRED PERCENT"}));

// Several marks together give one pause, the longest of them, and marks before the first word or
// after the last give none. A comma groups digits only in threes, so "1,00" is ONE, a short pause,
// then two zeros. A hyphen parts words without a pause. An apostrophe, plain or curly, stays
// inside a word and is dropped at its edges.
INSTANTIATE_TEST_SUITE_P(Punctuation, ReadText, ::testing::Values(
    Case{"Hello world", "HELLO WORLD"},
    Case{"Hello, world", "HELLO , WORLD"},
    Case{"one; two: three (four)", "ONE , TWO , THREE , FOUR"},
    Case{"Hi. Bye? Yes! No", "HI . BYE . YES . NO"},
    Case{"Wait, ... what?!", "WAIT . WHAT"},
    Case{", first, last.", "FIRST , LAST"},
    Case{"3.5. Then", "THREE POINT FIVE . THEN"},
    Case{"1,00", "ONE , ZERO ZERO"},
    Case{"it's", "IT'S"},
    Case{"don\xE2\x80\x99t 'quoted' dogs'", "DON'T QUOTED DOGS"},
    Case{"well-known", "WELL KNOWN"},
    Case{"Fish & chips + peas @ home", "FISH AND CHIPS PLUS PEAS AT HOME"}));

// Control characters part words as a blank does, but letters outside ASCII vanish without parting
// them, so the two bytes inside "naïve" leave NAVE. The literal is cut after \x01 and \x7F because
// a hex escape would otherwise take in the c or d that follows.
INSTANTIATE_TEST_SUITE_P(Unspeakable, ReadText, ::testing::Values(
    Case{"", ""},
    Case{"#$^*~_|<>=/\\`\"", ""},
    Case{"a\tb\x01" "c\x7F" "d", "A B C D"},
    Case{"na\xC3\xAFve caf\xC3\xA9", "NAVE CAF"},
    Case{"\xE6\x97\xA5\xE6\x9C\xAC ok", "OK"},
    Case{"\xFF\xFE", ""}));

// A line end outranks the comma before it, so "one," and "two" are parted by a long pause only.
// Empty lines before the first word give no pause, and several line ends in a row still give just
// one.
TEST(ReadLines, ALineEndPausesLongBeforeTheNextLinesFirstWordOnly) {
  EXPECT_EQ(Heard({"one two", "three"}), "ONE TWO . THREE");
  EXPECT_EQ(Heard({"one,", "two"}), "ONE . TWO");
  EXPECT_EQ(Heard({"", "", "one", "", "two"}), "ONE . TWO");
}

}  // namespace
}  // namespace votri
