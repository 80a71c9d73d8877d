/*
 * Turns port accesses into register operations on four DMA channels and hands a device the memory
 * those channels point at. In and Out first try a port as a chip register, then as a page
 * register. The address and count registers are 16 bits wide behind 8-bit ports, so their halves
 * go through one flip-flop shared by all channels, which a driver clears before it starts a pair.
 * ReadMemory then works on the current values and raises the status bits that the driver polls.
 */
#include "host/pc/dma_controller.h"

#include <algorithm>

namespace votri {

std::optional<int> DmaController::RegisterAt(std::uint16_t port) const {
  // Signed, so a port below the first gives a negative offset. With stride 2, port 0xD4 is offset
  // 20, register 10, while 0xC1 falls between registers.
  int offset = port - ports_.first;
  if (offset < 0 || offset >= 16 * ports_.stride || offset % ports_.stride != 0) {
    return std::nullopt;
  }
  return offset / ports_.stride;
}

std::optional<int> DmaController::PageChannelAt(std::uint16_t port) const {
  for (int channel = 0; channel < 4; ++channel) {
    if (ports_.pages[channel] == port) return channel;
  }
  return std::nullopt;
}

std::optional<std::uint8_t> DmaController::In(std::uint16_t port) {
  if (auto reg = RegisterAt(port)) return ReadRegister(*reg);
  if (auto channel = PageChannelAt(port)) return channels_[*channel].page;
  return std::nullopt;
}

bool DmaController::Out(std::uint16_t port, std::uint8_t value) {
  if (auto reg = RegisterAt(port)) {
    WriteRegister(*reg, value);
    return true;
  }
  if (auto channel = PageChannelAt(port)) {
    channels_[*channel].page = value;
    return true;
  }
  return false;
}

std::uint8_t DmaController::ReadRegister(int reg) {
  if (reg < kStatusCommand) {
    const Channel& c = channels_[reg / 2];
    return ReadHalf(reg % 2 == 0 ? c.currentAddress : c.currentWordCount);
  }
  if (reg == kStatusCommand) return ReadStatus();
  return 0xFF;
}

void DmaController::WriteRegister(int reg, std::uint8_t value) {
  if (reg < kStatusCommand) {
    Channel& c = channels_[reg / 2];
    if (reg % 2 == 0) {
      WriteHalf(c.baseAddress, c.currentAddress, value);
    } else {
      WriteHalf(c.baseWordCount, c.currentWordCount, value);
    }
    return;
  }
  switch (reg) {
    case kStatusCommand: command_ = value; break;
    case kSingleMask: channels_[value & 3].masked = (value & 4) != 0; break;
    case kMode: channels_[value & 3].mode = value; break;
    case kClearFlipFlop: highByteNext_ = false; break;
    case kTemporaryMasterClear: MasterClear(); break;
    case kClearMask:
      for (Channel& c : channels_) c.masked = false;
      break;
    case kAllMask:
      // Bit i masks channel i: 0x0E leaves channel 0 open and masks 1 to 3.
      for (int i = 0; i < 4; ++i) channels_[i].masked = (value >> i & 1) != 0;
      break;
    default: break;  // the request register: software requests are not used
  }
}

std::uint8_t DmaController::ReadHalf(std::uint16_t word) {
  std::uint8_t half = highByteNext_ ? word >> 8 : word & 0xFF;
  highByteNext_ = !highByteNext_;
  return half;
}

void DmaController::WriteHalf(std::uint16_t& base, std::uint16_t& current,
                              std::uint8_t value) {
  // The low half comes first: 0x34 then 0x12 makes 0x1234. Each half also reloads the current
  // register, so programming a channel restarts it from its base.
  base = highByteNext_ ? (base & 0x00FF) | value << 8 : (base & 0xFF00) | value;
  current = base;
  highByteNext_ = !highByteNext_;
}

std::uint8_t DmaController::ReadStatus() {
  std::uint8_t status = status_;
  status_ &= 0xF0;
  return status;
}

// Addresses, counts, modes and pages survive; every channel stays masked until the driver opens
// it.
void DmaController::MasterClear() {
  highByteNext_ = false;
  status_ = 0;
  command_ = 0;
  for (Channel& c : channels_) c.masked = true;
}

std::size_t DmaController::ReadMemory(int channel, std::span<std::uint8_t> bytes) {
  Channel& c = channels_[channel];
  if (command_ & kCommandControllerDisable) return 0;
  std::size_t moved = 0;
  while (moved < bytes.size() && !c.masked) {
    // Counting up, the bytes to the end of the page or the count are one run of memory.
    const bool up = (c.mode & kModeAddressDecrement) == 0;
    const std::size_t toCount = std::size_t{c.currentWordCount} + 1;
    // At address 0xFFF0 with count 0x00FF and 512 bytes wanted, the first run is 16 bytes, up to
    // the page's end. The address wraps to 0 in the same page, and the second run takes the
    // remaining 240.
    const std::size_t run =
        up ? std::min({bytes.size() - moved, toCount, std::size_t{0x10000} - c.currentAddress})
           : 1;
    memory_.Read(std::uint32_t{c.page} << 16 | c.currentAddress, bytes.subspan(moved, run));
    moved += run;
    c.currentAddress = static_cast<std::uint16_t>(up ? c.currentAddress + run
                                                     : c.currentAddress - 1);
    c.currentWordCount = static_cast<std::uint16_t>(c.currentWordCount - run);
    if (run < toCount) continue;
    status_ |= 1 << channel;
    if (c.mode & kModeAutoInitialise) {
      c.currentAddress = c.baseAddress;
      c.currentWordCount = c.baseWordCount;
    } else {
      c.masked = true;
    }
    // A call ends at the terminal count even with auto-initialise, so the caller gets a short read
    // and the next call starts again from the base.
    break;
  }
  return moved;
}

}  // namespace votri
