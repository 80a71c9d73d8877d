/*
 * Builds a two-way table between code page 437 and Unicode once, in the constructor, and answers
 * lookups from it. Each byte's code point comes from the glyph list or from iconv, then fills both
 * the UTF-8 table and the reverse map. UTF-8 text is turned into UTF-32 and looked up in that map
 * one code point at a time.
 */
#include "host/screen/cp437.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace votri {
namespace {

// The glyphs a PC shows for the control bytes 1-31 (byte 0 shows as a blank).
constexpr std::u32string_view kControlGlyphs =
    U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
constexpr char32_t kHouse = U'⌂';  // byte 127

// One iconv conversion, closed when it goes out of scope.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts the bytes; a sequence iconv rejects is skipped one byte at a time.
  std::string Convert(std::string_view input) {
    std::string out;
    std::vector<char> buffer(input.size() * 4 + 16);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
      char* dst = buffer.data();
      std::size_t dstLeft = buffer.size();
      const std::size_t done = iconv(cd_, &in, &inLeft, &dst, &dstLeft);
      out.append(buffer.data(), dst);
      // A full buffer (E2BIG) only needs another round, as iconv has moved the input on. A broken
      // or cut-off sequence stays at the front, so without this skip the loop would never end.
      if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
        ++in;
        --inLeft;
      }
    }
    return out;
  }

 private:
  iconv_t cd_;
};

// Lowest byte first, as UTF-32LE wants: U+263A gives 3A 26 00 00.
std::string Utf32Bytes(char32_t code) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((code >> (8 * i)) & 0xFF);
  return bytes;
}

std::u32string FromUtf32Bytes(std::string_view bytes) {
  std::u32string codes;
  for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
    char32_t code = 0;
    for (int k = 0; k < 4; ++k) {
      // Without the unsigned step, a byte from 0x80 up could sign-extend and set the higher bits.
      code |= static_cast<char32_t>(static_cast<unsigned char>(bytes[i + k])) << (8 * k);
    }
    codes.push_back(code);
  }
  return codes;
}

}  // namespace

Cp437::Cp437() {
  Converter toCodes("UTF-32LE", "CP437");
  Converter toUtf8("UTF-8", "UTF-32LE");
  for (int b = 0; b < 256; ++b) {
    char32_t code;
    if (b < 32) {
      code = kControlGlyphs[b];
    } else if (b == 127) {
      code = kHouse;
    } else {
      const auto codes = FromUtf32Bytes(toCodes.Convert(std::string(1, static_cast<char>(b))));
      if (codes.size() != 1) throw std::runtime_error("iconv has no CP437 character for a byte");
      code = codes[0];
    }
    codePoints_[b] = code;
    utf8_[b] = toUtf8.Convert(Utf32Bytes(code));
    // Byte 0 shows the same blank as byte 32, and emplace keeps the first entry, so it is left out
    // to make a blank map to 32.
    if (b != 0) bytes_.emplace(code, static_cast<std::uint8_t>(b));
  }
}

std::optional<std::uint8_t> Cp437::FromCodePoint(char32_t code) const {
  const auto it = bytes_.find(code);
  if (it == bytes_.end()) return std::nullopt;
  return it->second;
}

std::string Cp437::FromUtf8(std::string_view text) const {
  Converter toCodes("UTF-32LE", "UTF-8");
  std::string bytes;
  for (char32_t code : FromUtf32Bytes(toCodes.Convert(text))) {
    // A line feed is dropped too: byte 10 is listed under its glyph, not under U+000A.
    if (auto b = FromCodePoint(code)) bytes.push_back(static_cast<char>(*b));
  }
  return bytes;
}

}  // namespace votri
