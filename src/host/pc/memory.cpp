/*
 * Copies bytes in and out of the 1 MiB block, cutting each access at its end.
 */
#include "host/pc/memory.h"

#include <algorithm>

namespace votri {

void Memory::Write(std::uint32_t address, std::span<const std::uint8_t> bytes) {
  // Without this, the unsigned subtraction below would wrap. At 0xFFFF0, 32 bytes are cut to 16.
  if (address >= kSize) return;
  const std::size_t kept = std::min<std::size_t>(bytes.size(), kSize - address);
  std::copy_n(bytes.begin(), kept, bytes_.get() + address);
}

void Memory::Read(std::uint32_t address, std::span<std::uint8_t> bytes) const {
  const std::size_t present =
      address < kSize ? std::min<std::size_t>(bytes.size(), kSize - address) : 0;
  if (present > 0) std::copy_n(bytes_.get() + address, present, bytes.begin());
  std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(present), bytes.end(), 0xFF);
}

}  // namespace votri
