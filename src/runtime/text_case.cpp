/*
 * Each function works on a copy of its text, byte by byte and independent of the locale.
 */
#include "runtime/text_case.h"

namespace votri {

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperCased(c);
  return out;
}

std::string LowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string Normalise(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  // Without this return, substr would throw for an all-blank text.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return UpperCase(text.substr(first, last - first + 1));
}

std::string FirstLetter(std::string_view answer) {
  std::string letter = Normalise(answer);
  // The check keeps an empty answer empty, where resize(1) would add a NUL.
  if (letter.size() > 1) letter.resize(1);
  return letter;
}

}  // namespace votri
