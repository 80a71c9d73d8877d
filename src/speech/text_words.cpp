#include "speech/text_words.h"

#include <algorithm>
#include <array>
#include <utility>

#include "runtime/text_case.h"
#include "speech/number_words.h"

namespace votri {
namespace {

constexpr std::array<std::pair<char, std::string_view>, 4> kSymbolWords{
    {{'%', "PERCENT"}, {'&', "AND"}, {'+', "PLUS"}, {'@', "AT"}}};
constexpr std::string_view kShortPauseMarks = ",;:()[]{}";
constexpr std::string_view kLongPauseMarks = ".?!";
// The right single quotation mark in UTF-8, written for an apostrophe.
constexpr std::string_view kCurlyApostrophe = "\xE2\x80\x99";

bool IsLetter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }
bool IsOtherScript(char ch) { return static_cast<unsigned char>(ch) >= 0x80; }
bool At(std::string_view text, std::size_t i, bool (*test)(char)) {
  return i < text.size() && test(text[i]);
}

// The length of the apostrophe at i, when a letter follows it; else 0.
std::size_t ApostropheAt(std::string_view text, std::size_t i) {
  std::size_t size = 0;
  if (text.substr(i, 1) == "'") size = 1;
  if (text.substr(i, kCurlyApostrophe.size()) == kCurlyApostrophe) size = kCurlyApostrophe.size();
  return size > 0 && At(text, i + size, IsLetter) ? size : 0;
}

// Where the run of other scripts' bytes at i ends (i itself when there is none).
std::size_t AfterOtherScript(std::string_view text, std::size_t i) {
  while (At(text, i, IsOtherScript)) ++i;
  return i;
}

// The word starting at i (a letter); i is moved past it.
std::string TakeWord(std::string_view text, std::size_t& i) {
  std::string word;
  while (i < text.size()) {
    if (IsLetter(text[i])) {
      word += text[i++];
    } else if (const std::size_t apostrophe = ApostropheAt(text, i)) {
      word += '\'';
      i += apostrophe;
    } else if (const std::size_t after = AfterOtherScript(text, i); At(text, after, IsLetter)) {
      i = after;  // a letter of another script inside a word
    } else {
      break;
    }
  }
  return UpperCase(word);
}

// Three digits at i and no digit after them.
bool GroupOfThreeAt(std::string_view text, std::size_t i) {
  return At(text, i, IsDigit) && At(text, i + 1, IsDigit) && At(text, i + 2, IsDigit) &&
         !At(text, i + 3, IsDigit);
}

// The number starting at i (a digit): digits, commas between groups of three and one
// decimal point before more digits; i is moved past it.
std::string_view TakeNumber(std::string_view text, std::size_t& i) {
  const std::size_t start = i;
  bool point = false;
  while (i < text.size()) {
    if (IsDigit(text[i])) {
      ++i;
    } else if (text[i] == ',' && !point && GroupOfThreeAt(text, i + 1)) {
      i += 4;
    } else if (text[i] == '.' && !point && At(text, i + 1, IsDigit)) {
      point = true;
      ++i;
    } else {
      break;
    }
  }
  return text.substr(start, i - start);
}

// "st", "nd", "rd" or "th" at i, and no letter after it.
bool OrdinalSuffixAt(std::string_view text, std::size_t i) {
  if (i + 2 > text.size() || At(text, i + 2, IsLetter)) return false;
  const std::string suffix = UpperCase(text.substr(i, 2));
  return suffix == "ST" || suffix == "ND" || suffix == "RD" || suffix == "TH";
}

// "s" at i, and no letter after it: the 1990s, the 80s.
bool PluralSuffixAt(std::string_view text, std::size_t i) {
  return (text.substr(i, 1) == "s" || text.substr(i, 1) == "S") && !At(text, i + 1, IsLetter);
}

}  // namespace

void TextReader::Hold(Pause pause) {
  if (started_) pending_ = std::max(pending_, pause);
}

void TextReader::Add(std::string_view words, std::vector<TextWord>& out) {
  while (!words.empty()) {
    const std::size_t blank = words.find(' ');
    out.push_back({pending_, std::string(words.substr(0, blank))});
    pending_ = Pause::kNone;
    started_ = true;
    words = blank == std::string_view::npos ? "" : words.substr(blank + 1);
  }
}

std::vector<TextWord> TextReader::Read(std::string_view text) {
  std::vector<TextWord> out;
  std::size_t i = 0;
  while (i < text.size()) {
    const char ch = text[i];
    const bool wordStart = i == 0 || !(IsLetter(text[i - 1]) || IsDigit(text[i - 1]));
    if (IsLetter(ch)) {
      Add(TakeWord(text, i), out);
    } else if (IsDigit(ch)) {
      const std::string_view number = TakeNumber(text, i);
      const bool integer = number.find('.') == std::string_view::npos;
      if (integer && OrdinalSuffixAt(text, i)) {
        Add(OrdinalWords(number), out);
        i += 2;
      } else if (integer && PluralSuffixAt(text, i)) {
        Add(PluralWords(number), out);
        i += 1;
      } else {
        Add(NumberWords(number), out);
      }
    } else if (ch == '-' && wordStart && At(text, i + 1, IsDigit)) {
      Add("MINUS", out);
      ++i;
    } else {
      const auto symbol = std::find_if(kSymbolWords.begin(), kSymbolWords.end(),
                                       [ch](const auto& entry) { return entry.first == ch; });
      if (symbol != kSymbolWords.end()) {
        Add(symbol->second, out);
      } else if (kShortPauseMarks.find(ch) != std::string_view::npos) {
        Hold(Pause::kShort);
      } else if (kLongPauseMarks.find(ch) != std::string_view::npos) {
        Hold(Pause::kLong);
      }
      ++i;
    }
  }
  return out;
}

}  // namespace votri
