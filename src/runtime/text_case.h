#pragma once
// The case changes and trimming the program applies to typed text: only a-z and A-Z
// change, and only code 32 counts as a blank; every other byte stays as it is.
#include <string>
#include <string_view>

namespace votri {

// Blanks (code 32) removed at both ends and a-z upper-cased.
std::string Normalise(std::string_view text);
// a-z changed to A-Z, nothing else.
std::string UpperCase(std::string_view text);
constexpr char UpperCased(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
// A-Z changed to a-z, nothing else.
std::string LowerCase(std::string_view text);
// The answer trimmed, upper-cased and cut to its first character.
std::string FirstLetter(std::string_view answer);

}  // namespace votri
