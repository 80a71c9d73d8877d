#include "host/pc/memory.h"

namespace votri {

void Memory::Write(std::uint32_t address, std::span<const std::uint8_t> bytes) {
  for (std::uint8_t b : bytes) {
    if (address < kSize) bytes_[address] = b;
    ++address;
  }
}

std::uint8_t Memory::Read(std::uint32_t address) const {
  return address < kSize ? bytes_[address] : 0xFF;
}

}  // namespace votri
