#pragma once
// The Sound Blaster as its I/O ports present it, named as the card's documentation names
// them: the driver writes these and the emulated card answers them.
#include <cstdint>

namespace votri {

// Offsets of the card's ports from its base port.
enum SoundBlasterPort : std::uint16_t {
  kMixerIndex = 0x4,      // mixer register address
  kMixerData = 0x5,       // mixer data
  kDspReset = 0x6,        // DSP reset
  kDspReadData = 0xA,     // DSP read data
  kDspWrite = 0xC,        // DSP write command/data; read: write-buffer status
  kDspReadStatus = 0xE,   // DSP read-buffer status; reading it acknowledges the interrupt
};

// Bit 7 of the two status ports: data waiting (read status), or busy (write status).
inline constexpr std::uint8_t kDspStatusBit = 0x80;
// What the DSP answers on its read-data port after a reset.
inline constexpr std::uint8_t kDspResetAnswer = 0xAA;

// The DSP commands the program uses.
enum DspCommand : std::uint8_t {
  kSingleCycleOutput = 0x14,            // 8-bit single-cycle DMA output, length - 1 follows
  kSetTimeConstant = 0x40,              // the time constant follows
  kSetHighSpeedBlockSize = 0x48,        // block transfer size - 1 follows
  kHighSpeedSingleCycleOutput = 0x91,   // 8-bit high-speed single-cycle DMA output
  kSpeakerOn = 0xD1,
  kSpeakerOff = 0xD3,
};

// The mixer registers the program uses.
enum MixerRegister : std::uint8_t {
  kMixerReset = 0x00,
  kOutputControl = 0x0E,   // bit 1 stereo, bit 5 output filter off
  kMasterVolume = 0x22,    // left in bits 7-5, right in bits 3-1
};
inline constexpr std::uint8_t kOutputStereo = 0x02;

}  // namespace votri
