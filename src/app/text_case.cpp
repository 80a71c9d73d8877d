// The case changes and trimming the program applies to typed text: only a-z and A-Z
// change, and only code 32 counts as a blank; every other byte stays as it is.
#include <string>
#include <string_view>

#include "app/console.h"

namespace votri {

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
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
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return UpperCase(text.substr(first, last - first + 1));
}

}  // namespace votri
