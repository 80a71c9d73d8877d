#pragma once
// The sound card as the program drives it: found from BLASTER at start-up, reset before
// every sound file, and fed one wave file at a time by DMA, block by block, through the
// I/O ports alone.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/blaster.h"
#include "runtime/program_exit.h"
#include "sound/port_io.h"
#include "sound/wave_header.h"
#include "sound/wave_player.h"

namespace votri {

class Console;
class Dos;

// Where the block buffer lies in the machine's memory.
struct BlockBuffer {
  std::uint16_t segment;
  std::uint16_t offset;
};
constexpr std::uint32_t PhysicalAddress(const BlockBuffer& buffer) {
  return std::uint32_t{buffer.segment} * 16 + buffer.offset;
}

// Thrown when the card does not take a byte or finish a block within kPollLimit reads of
// its status: no card answers at SoundBase, or not on DmaChannel. PlayWave gives up the
// sound file on it; were it ever to reach main, the program would end as after a fatal
// error.
struct CardNotAnswering : Interruption {
  int exitStatus() const override { return kExitFatal; }
};

class SoundCard : public WavePlayer {
 public:
  static constexpr int kBlockSize = 7053;
  // The block buffer: within one 64 KB page, so that no block wraps inside its page.
  static constexpr BlockBuffer kBlockBuffer{0x2A51, 0x0004};
  // Status reads before a wait for the card is given up; about 70 ms on an ISA bus, and
  // on the emulated one, which sleeps through a poll as long as the bus would take.
  static constexpr int kPollLimit = 1 << 16;

  // Finds the card where BLASTER says it is: SoundBase and DmaChannel as GetBlasterPort
  // reads them.
  SoundCard(Console& console, Dos& dos, PortIo& ports);

  // The value for SoundBase from the BLASTER variable; sets DmaChannel when a positive
  // port was read.
  std::int16_t GetBlasterPort();
  void SetSoundBase(std::int16_t soundBase) { soundBase_ = soundBase; }
  std::int16_t soundBase() const { return soundBase_; }
  std::int16_t dmaChannel() const { return dmaChannel_; }

  // True when the DSP answers its reset with 0xAA within about a second.
  bool ResetDsp();
  // Sends the low 8 bits of value once the DSP can take them.
  void WriteDsp(std::int16_t value);

  void PlayWave(const std::string& name) override;
  // Plays the n bytes in the block buffer; block 1 also sets the rate and the mixer.
  void StartDmaBlock(const BlockBuffer& buffer, std::int16_t n, std::int32_t sampleRate,
                     std::int32_t byteRate, std::int16_t channels, int blockNumber);

 private:
  void CheckCardState();
  [[noreturn]] void RejectWaveFile(const std::string& name);
  void PlayBlocks(const std::string& name, const WaveHeader& header);
  void ProgramDmaChannel(const BlockBuffer& buffer, std::uint16_t count);
  void SetRateAndMixer(std::int32_t sampleRate, std::int16_t channels);
  void WaitForTerminalCount();
  void WriteMixer(std::uint8_t reg, std::uint8_t value);
  std::uint16_t Port(int offset) const;

  Console& console_;
  Dos& dos_;
  PortIo& ports_;
  std::int16_t soundBase_ = kNoBlaster;
  std::int16_t dmaChannel_ = 0;
};

// 256 - 1 000 000 / (channels x (sampleRate + 1650)), rounded: the sound plays a little
// faster and higher than recorded.
std::int16_t TimeConstant(std::int32_t sampleRate, std::int16_t channels);

}  // namespace votri
