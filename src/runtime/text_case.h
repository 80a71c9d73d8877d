#pragma once
// The case changes and trimming the program applies to typed text: only a-z and A-Z
// change, and only code 32 counts as a blank; every other byte stays as it is.
#include <cstdint>
#include <string>
#include <string_view>

namespace votri {

// Blanks (code 32) removed at both ends and a-z upper-cased.
std::string Normalise(std::string_view text);
// a-z changed to A-Z, nothing else.
std::string UpperCase(std::string_view text);
// The same for each of eight bytes at once, without a branch.
constexpr std::uint64_t UpperCaseEight(std::uint64_t bytes) {
  constexpr std::uint64_t kEvery = 0x0101010101010101u;
  const std::uint64_t low7 = bytes & 0x7F * kEvery;
  const std::uint64_t fromA = low7 + (0x80 - 'a') * kEvery;      // high bit: at least 'a'
  const std::uint64_t pastZ = low7 + (0x80 - 'z' - 1) * kEvery;  // high bit: past 'z'
  const std::uint64_t lower = (fromA ^ pastZ) & ~bytes & 0x80 * kEvery;
  return bytes ^ lower >> 2;  // 0x20 off each letter
}
// A-Z changed to a-z, nothing else.
std::string LowerCase(std::string_view text);
// The answer trimmed, upper-cased and cut to its first character.
std::string FirstLetter(std::string_view answer);

}  // namespace votri
