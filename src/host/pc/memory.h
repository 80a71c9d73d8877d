#pragma once
// The machine's 1 MiB of memory. Above it nothing answers: reads give 0xFF and writes are
// lost, as on a bus with no memory behind the address.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>

namespace votri {

class Memory {
 public:
  static constexpr std::uint32_t kSize = 1u << 20;

  Memory() : bytes_(static_cast<std::uint8_t*>(std::calloc(kSize, 1))) {
    if (!bytes_) throw std::bad_alloc();
  }

  void Write(std::uint32_t address, std::span<const std::uint8_t> bytes);
  // The bytes from the address on, as many as the span holds.
  void Read(std::uint32_t address, std::span<std::uint8_t> bytes) const;

 private:
  // Taken zeroed from the system, so that only the pages the sound code writes or the DMA
  // controller reads are ever given to the process.
  struct Free {
    void operator()(std::uint8_t* bytes) const { std::free(bytes); }
  };
  std::unique_ptr<std::uint8_t[], Free> bytes_;
};

}  // namespace votri
