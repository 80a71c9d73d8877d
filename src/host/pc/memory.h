#pragma once
// The machine's 1 MiB of memory. Above it nothing answers: reads give 0xFF and writes are
// lost, as on a bus with no memory behind the address.
#include <cstdint>
#include <span>
#include <vector>

namespace votri {

class Memory {
 public:
  static constexpr std::uint32_t kSize = 1u << 20;

  Memory() : bytes_(kSize, 0) {}

  void Write(std::uint32_t address, std::span<const std::uint8_t> bytes);
  // The bytes from the address on, as many as the span holds.
  void Read(std::uint32_t address, std::span<std::uint8_t> bytes) const;

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace votri
