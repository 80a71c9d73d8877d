#include "host/web/web_keys.h"

#include <array>
#include <string>
#include <utility>

#include "host/screen/pc_keys.h"

namespace votri {
namespace {

// The named keys that type no text.
std::string NamedKey(std::string_view key) {
  static const std::array<std::pair<std::string_view, unsigned char>, 10> kExtended{{
      {"ArrowLeft", kScanLeft}, {"ArrowRight", kScanRight}, {"ArrowUp", kScanUp},
      {"ArrowDown", kScanDown}, {"Home", kScanHome}, {"End", kScanEnd},
      {"PageUp", kScanPageUp}, {"PageDown", kScanPageDown}, {"Insert", kScanInsert},
      {"Delete", kScanDelete},
  }};
  for (const auto& [name, scan] : kExtended) {
    if (key == name) return ExtendedKey(scan);
  }
  if (key == "Enter") return std::string(1, kEnter);
  if (key == "Backspace") return std::string(1, kBackspace);
  if (key == "Tab") return std::string(1, kTab);
  if (key == "Escape") return std::string(1, kEscape);
  for (int n = 1; n <= 12; ++n) {
    if (key != "F" + std::to_string(n)) continue;
    return ExtendedKey(n <= 10 ? static_cast<unsigned char>(kScanF1 + n - 1)
                               : n == 11 ? kScanF11 : kScanF12);
  }
  return {};
}

}  // namespace

bool IsWebFullScreenToggle(std::string_view key, WebModifiers modifiers) {
  return key == "Enter" && modifiers.alt && !modifiers.ctrl;
}

std::string PcKeyForWebKey(std::string_view key, WebModifiers modifiers, const Cp437& codePage) {
  if (IsWebFullScreenToggle(key, modifiers) || modifiers.meta) return {};
  // Ctrl with Alt is AltGr on many keyboards: it types the character.
  const bool ctrl = modifiers.ctrl && !modifiers.alt;
  if (key.size() == 1) {  // a character of ASCII
    const char ch = key[0];
    if (!ctrl) return PcKeyForCharacter(static_cast<unsigned char>(ch), codePage);
    if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) {
      return std::string(1, static_cast<char>((ch | 0x20) - 'a' + 1));
    }
    return {};
  }
  // Key names are ASCII words; a name beginning with any other byte is one character.
  if (!key.empty() && static_cast<unsigned char>(key[0]) >= 0x80) {
    return ctrl ? std::string() : codePage.FromUtf8(key);
  }
  return NamedKey(key);
}

}  // namespace votri
