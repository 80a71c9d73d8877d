#pragma once
// The BLASTER variable as the program reads it: the card's base port and DMA channel. The
// sound driver and the emulated card read it the same way, so that the card answers where
// the program will look for it.
#include <cstdint>
#include <optional>
#include <string_view>

namespace votri {

// States of SoundBase other than a port.
inline constexpr std::int16_t kNoBlaster = 0;
inline constexpr std::int16_t kNoPortBase = -1;
inline constexpr std::int16_t kBadDmaChannel = -2;

// What a BLASTER value names: the value for SoundBase, and the DMA channel as read when a
// positive port was read (kept even when out of range).
struct BlasterReading {
  std::int16_t soundBase = kNoBlaster;
  std::optional<std::int16_t> dmaChannel;
};
BlasterReading ReadBlaster(std::string_view value);

}  // namespace votri
