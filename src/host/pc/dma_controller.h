#pragma once
// One Intel 8237 DMA controller: four channels, each with its address and count
// registers and its page register, the byte pointer flip-flop, the mask and mode
// registers and the status register whose terminal-count bits a read clears.
//
// The PC has two: the first (channels 0-3) at ports 0x00-0x0F, the second (channels 4-7)
// at every other port from 0xC0 to 0xDE. Both decode their registers as the chip does, so
// the second takes the channel number within itself (0-3) in the mask and mode values.
// Transfers are byte-wide: the one device that uses DMA, the sound card, sits on the first
// controller; the second holds what is written to it but moves no data.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "host/pc/memory.h"

namespace votri {

struct DmaPorts {
  std::uint16_t first;  // port of register 0
  int stride;           // distance between register ports
  std::array<std::uint16_t, 4> pages;  // page register port of each channel
};

inline constexpr DmaPorts kFirstDmaPorts{0x00, 1, {0x87, 0x83, 0x81, 0x82}};
inline constexpr DmaPorts kSecondDmaPorts{0xC0, 2, {0x8F, 0x8B, 0x89, 0x8A}};

class DmaController {
 public:
  DmaController(Memory& memory, const DmaPorts& ports) : memory_(memory), ports_(ports) {}

  // The value of one of this controller's ports; none when the port is not its own.
  // Registers that can only be written read as 0xFF.
  std::optional<std::uint8_t> In(std::uint16_t port);
  // True when the port is one of this controller's.
  bool Out(std::uint16_t port, std::uint8_t value);

  // A device on the channel (0-3) reads up to bytes.size() bytes from memory. Fewer come
  // when the channel is masked or reaches its terminal count, after which a channel
  // without auto-initialise masks itself.
  std::size_t ReadMemory(int channel, std::span<std::uint8_t> bytes);
  bool masked(int channel) const { return channels_[channel].masked; }
  // True for each of this controller's ports.
  bool Owns(std::uint16_t port) const {
    return RegisterAt(port).has_value() || PageChannelAt(port).has_value();
  }
  // True for this controller's status port, the one a driver reads while it waits.
  bool IsStatusPort(std::uint16_t port) const { return RegisterAt(port) == kStatusCommand; }

 private:
  // The chip's registers, numbered as on its address lines.
  enum Register {
    kStatusCommand = 8,
    kRequest = 9,
    kSingleMask = 10,
    kMode = 11,
    kClearFlipFlop = 12,
    kTemporaryMasterClear = 13,
    kClearMask = 14,
    kAllMask = 15,
  };
  static constexpr std::uint8_t kCommandControllerDisable = 0x04;
  static constexpr std::uint8_t kModeAutoInitialise = 0x10;
  static constexpr std::uint8_t kModeAddressDecrement = 0x20;

  struct Channel {
    std::uint16_t baseAddress = 0;
    std::uint16_t currentAddress = 0;
    std::uint16_t baseWordCount = 0;
    std::uint16_t currentWordCount = 0;
    std::uint8_t page = 0;
    std::uint8_t mode = 0;
    bool masked = true;
  };

  std::optional<int> RegisterAt(std::uint16_t port) const;
  std::optional<int> PageChannelAt(std::uint16_t port) const;
  std::uint8_t ReadRegister(int reg);
  void WriteRegister(int reg, std::uint8_t value);
  std::uint8_t ReadHalf(std::uint16_t word);
  void WriteHalf(std::uint16_t& base, std::uint16_t& current, std::uint8_t value);
  std::uint8_t ReadStatus();
  void MasterClear();

  Memory& memory_;
  DmaPorts ports_;
  std::array<Channel, 4> channels_{};
  bool highByteNext_ = false;  // the byte pointer flip-flop
  std::uint8_t status_ = 0;    // bits 0-3: terminal count reached on channel 0-3
  std::uint8_t command_ = 0;
};

}  // namespace votri
