#pragma once
// Keys as a PC keyboard gives them, for the consoles that read a real keyboard.
#include <string>

#include "host/screen/cp437.h"
#include "runtime/keyboard.h"

namespace votri {

// Scan codes of the extended keys beyond those the line editor knows.
inline constexpr unsigned char kScanUp = 0x48;
inline constexpr unsigned char kScanDown = 0x50;
inline constexpr unsigned char kScanPageUp = 0x49;
inline constexpr unsigned char kScanPageDown = 0x51;
inline constexpr unsigned char kScanInsert = 0x52;
inline constexpr unsigned char kScanF1 = 0x3B;  // F1 to F10 follow in order
inline constexpr unsigned char kScanF11 = 0x85;
inline constexpr unsigned char kScanF12 = 0x86;

// The two bytes of an extended key: 0 and the scan code.
inline std::string ExtendedKey(unsigned char scan) {
  return std::string{'\0', static_cast<char>(scan)};
}

// The key for a typed character: control codes as they are (a line feed is Enter, DEL is
// Backspace), other characters as their code page byte; nothing for one it lacks.
std::string PcKeyForCharacter(char32_t ch, const Cp437& codePage);

}  // namespace votri
