/*
 * Turns strings of digits into upper-case English words separated by single blanks. NumberWords
 * splits the text at the first point, and IntegerWords chooses how the whole part is read: digit
 * by digit, as a year or as a cardinal. PluralWords and OrdinalWords change only the ending of
 * that result, so they share its choice of reading. Digits index the tables unchecked, so callers
 * must pass only digits, with commas before the point at most.
 */
#include "speech/number_words.h"

#include <array>
#include <cstdint>
#include <utility>

namespace votri {
namespace {

constexpr std::array<std::string_view, 20> kOnes{
    "ZERO",    "ONE",     "TWO",       "THREE",    "FOUR",     "FIVE",    "SIX",
    "SEVEN",   "EIGHT",   "NINE",      "TEN",      "ELEVEN",   "TWELVE",  "THIRTEEN",
    "FOURTEEN", "FIFTEEN", "SIXTEEN",  "SEVENTEEN", "EIGHTEEN", "NINETEEN"};
constexpr std::array<std::string_view, 10> kTens{"",      "",      "TWENTY",  "THIRTY", "FORTY",
                                                 "FIFTY", "SIXTY", "SEVENTY", "EIGHTY", "NINETY"};
// Largest first: Cardinal takes each scale off in turn, leaving a remainder below it for the next.
constexpr std::array<std::pair<std::uint64_t, std::string_view>, 3> kScales{
    {{1'000'000'000, "BILLION"}, {1'000'000, "MILLION"}, {1'000, "THOUSAND"}}};
// More digits than this are read one by one: the scales above name no more.
constexpr std::size_t kMostNamedDigits = 12;

// The last word of a cardinal and the ordinal it becomes, where "TH" is not enough.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kIrregularOrdinals{
    {{"ONE", "FIRST"},
     {"TWO", "SECOND"},
     {"THREE", "THIRD"},
     {"FIVE", "FIFTH"},
     {"EIGHT", "EIGHTH"},
     {"NINE", "NINTH"},
     {"TWELVE", "TWELFTH"},
     {"ZERO", "ZEROTH"}}};

void Append(std::string& words, std::string_view word) {
  if (!words.empty()) words += ' ';
  words += word;
}

// 1 to 999.
void AppendHundreds(std::string& words, std::uint64_t n) {
  if (n >= 100) {
    Append(words, kOnes[n / 100]);
    Append(words, "HUNDRED");
    n %= 100;
  }
  if (n >= 20) {
    Append(words, kTens[n / 10]);
    n %= 10;
    if (n == 0) return;
  }
  if (n > 0) Append(words, kOnes[n]);
}

// Needs n below 10^12, so that each group handed to AppendHundreds stays under 1000; 1,002,000
// gives ONE MILLION TWO THOUSAND.
std::string Cardinal(std::uint64_t n) {
  if (n == 0) return std::string(kOnes[0]);
  std::string words;
  for (const auto& [scale, name] : kScales) {
    if (n >= scale) {
      AppendHundreds(words, n / scale);
      Append(words, name);
      n %= scale;
    }
  }
  if (n > 0) AppendHundreds(words, n);
  return words;
}

std::string DigitByDigit(std::string_view digits) {
  std::string words;
  for (char digit : digits) Append(words, kOnes[static_cast<std::size_t>(digit - '0')]);
  return words;
}

// Cannot overflow here, since IntegerWords lets through at most 12 digits.
std::uint64_t ValueOf(std::string_view digits) {
  std::uint64_t n = 0;
  for (char digit : digits) n = n * 10 + static_cast<std::uint64_t>(digit - '0');
  return n;
}

// 19|99, 19|05 OH FIVE, 19|00 HUNDRED.
std::string Year(std::string_view digits) {
  std::string words = Cardinal(ValueOf(digits.substr(0, 2)));
  const std::uint64_t rest = ValueOf(digits.substr(2));
  if (rest == 0) {
    Append(words, "HUNDRED");
  } else {
    if (rest < 10) Append(words, "OH");
    Append(words, Cardinal(rest));
  }
  return words;
}

std::string IntegerWords(std::string_view digits, bool grouped) {
  // Tested before the year, so 0123 is read ZERO ONE TWO THREE.
  if (digits.size() > 1 && digits.front() == '0') return DigitByDigit(digits);
  if (digits.size() > kMostNamedDigits) return DigitByDigit(digits);
  // A second digit of 0 goes to Cardinal: 2005 is TWO THOUSAND FIVE, while 1905 is NINETEEN OH
  // FIVE.
  if (!grouped && digits.size() == 4 && digits[1] != '0') return Year(digits);
  return Cardinal(ValueOf(digits));
}

std::string WithoutCommas(std::string_view text) {
  std::string digits;
  for (char ch : text)
    if (ch != ',') digits += ch;
  return digits;
}

}  // namespace

std::string NumberWords(std::string_view text) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  // The comma is looked for before it is stripped, because 1,984 is a quantity and 1984 a year.
  std::string words = IntegerWords(WithoutCommas(whole), whole.find(',') != std::string_view::npos);
  if (point != std::string_view::npos) {
    Append(words, "POINT");
    Append(words, DigitByDigit(text.substr(point + 1)));
  }
  return words;
}

std::string PluralWords(std::string_view digits) {
  std::string words = NumberWords(digits);
  // 1960 ends in SIXTY and becomes NINETEEN SIXTIES.
  if (words.ends_with('Y')) return words.substr(0, words.size() - 1) + "IES";
  if (words.ends_with('X')) return words + "ES";
  return words + "S";
}

std::string OrdinalWords(std::string_view digits) {
  std::string words = NumberWords(digits);
  // For a single word rfind returns npos, and adding 1 wraps it to 0, the word's start.
  const std::size_t last = words.rfind(' ') + 1;
  const std::string_view lastWord = std::string_view(words).substr(last);
  // Only the last word changes: 21 becomes TWENTY FIRST.
  for (const auto& [cardinal, ordinal] : kIrregularOrdinals) {
    if (lastWord == cardinal) return words.substr(0, last) + std::string(ordinal);
  }
  if (lastWord.ends_with('Y')) return words.substr(0, words.size() - 1) + "IETH";
  return words + "TH";
}

}  // namespace votri
