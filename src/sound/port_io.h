#pragma once
// The machine as the sound code sees it: byte-wide I/O ports, and the one thing besides
// ports that DMA playback needs, placing a block of samples in physical memory.
#include <cstdint>
#include <span>

namespace votri {

class PortIo {
 public:
  virtual ~PortIo() = default;

  virtual std::uint8_t In(std::uint16_t port) = 0;
  virtual void Out(std::uint16_t port, std::uint8_t value) = 0;

  // The DMA controller reads the block buffer from physical memory. On a real PC the
  // buffer is the program's own memory; here the program runs outside the machine, so
  // its bytes are copied to the buffer's physical address before the block is started.
  // Nothing else of memory is reachable: the sound code never reads memory back.
  virtual void WriteMemory(std::uint32_t address, std::span<const std::uint8_t> bytes) = 0;
};

}  // namespace votri
