/*
 * Turns one typed Unicode character into a key string of one byte, or an empty one.
 */
#include "host/screen/pc_keys.h"

namespace votri {

std::string PcKeyForCharacter(char32_t ch, const Cp437& codePage) {
  if (ch == U'\n') return std::string(1, kEnter);
  if (ch == 0x7F) return std::string(1, kBackspace);
  if (ch < 0x7F) return std::string(1, static_cast<char>(ch));
  // Only characters above 0x7F get here.
  if (auto byte = codePage.FromCodePoint(ch)) return std::string(1, static_cast<char>(*byte));
  return {};
}

}  // namespace votri
