#pragma once
// Numbers as they are read aloud in English, in upper-case words separated by blanks.
#include <string>
#include <string_view>

namespace votri {

// The words of a number written in digits: an integer ("42" FORTY TWO, "1,000"
// ONE THOUSAND), a year-like four-digit integer whose hundreds digit is not 0 ("1999"
// NINETEEN NINETY NINE, "1905" NINETEEN OH FIVE), a decimal ("3.5" THREE POINT FIVE).
// Digits read one by one where the number has a leading zero ("007") or is too long to
// name. The digits may be grouped by commas, three to a group; the text holds nothing else.
std::string NumberWords(std::string_view digits);

// The plural of a number written in digits, as of decades: "80" EIGHTIES, "1990"
// NINETEEN NINETIES, "1900" NINETEEN HUNDREDS.
std::string PluralWords(std::string_view digits);

// The ordinal of an integer written in digits: "1" FIRST, "22" TWENTY SECOND.
std::string OrdinalWords(std::string_view digits);

}  // namespace votri
