#pragma once
// Code page 437 as Unicode: the 256 characters of the screen grid, with the PC's graphic
// symbols for bytes 0-31 and 127 (iconv gives control characters there).
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace votri {

class Cp437 {
 public:
  // Builds the table with iconv; throws std::runtime_error when iconv lacks the code page.
  Cp437();

  char32_t CodePoint(std::uint8_t ch) const { return codePoints_[ch]; }
  std::string_view Utf8(std::uint8_t ch) const { return utf8_[ch]; }
  // The byte that shows the character, if the code page has it.
  std::optional<std::uint8_t> FromCodePoint(char32_t code) const;
  // UTF-8 text as bytes of the code page; characters it lacks and broken bytes are left out.
  std::string FromUtf8(std::string_view text) const;

 private:
  std::array<char32_t, 256> codePoints_{};
  std::array<std::string, 256> utf8_;
  std::map<char32_t, std::uint8_t> bytes_;
};

}  // namespace votri
