#include <algorithm>
#include <array>

#include "runtime/console.h"
#include "runtime/program_exit.h"
#include "sound/binary_file.h"
#include "sound/sound_blaster_ports.h"
#include "sound/sound_card.h"

namespace votri {
namespace {

// The ports of one channel of the 8237 DMA controllers.
struct DmaChannelPorts {
  std::uint16_t page, address, count, singleMask, mode, clearFlipFlop, status;
  std::uint8_t terminalCount;
};

constexpr std::array<DmaChannelPorts, 8> kDmaPorts{{
    {0x87, 0x00, 0x01, 0x0A, 0x0B, 0x0C, 0x08, 0x01},
    {0x83, 0x02, 0x03, 0x0A, 0x0B, 0x0C, 0x08, 0x02},
    {0x81, 0x04, 0x05, 0x0A, 0x0B, 0x0C, 0x08, 0x04},
    {0x82, 0x06, 0x07, 0x0A, 0x0B, 0x0C, 0x08, 0x08},
    {0x8F, 0xC0, 0xC2, 0xD4, 0xD6, 0xD8, 0xD0, 0x01},
    {0x8B, 0xC4, 0xC6, 0xD4, 0xD6, 0xD8, 0xD0, 0x02},
    {0x89, 0xC8, 0xCA, 0xD4, 0xD6, 0xD8, 0xD0, 0x04},
    {0x8A, 0xCC, 0xCE, 0xD4, 0xD6, 0xD8, 0xD0, 0x08},
}};

// Single transfer, address increment, no auto-initialise, memory to device.
constexpr std::uint8_t kDmaModeSingleRead = 0x48;
constexpr std::uint8_t kDmaMaskOn = 0x04;

// Above this many bytes a second the high-speed commands are used.
constexpr std::int32_t kHighSpeedByteRate = 22000;

constexpr std::uint16_t kInterruptCommandPort = 0x20;
constexpr std::uint8_t kEndOfInterrupt = 0x20;

static_assert((PhysicalAddress(SoundCard::kBlockBuffer) & 0xFFFF) + SoundCard::kBlockSize <=
                  0x10000,
              "the block buffer must not cross a 64 KB page");

}  // namespace

void SoundCard::PlayWave(const std::string& name) {
  CheckCardState();
  if (!ResetDsp()) console_.PrintLine("SoundBlaster Card Would Not Reset!");
  WaveHeader header = ReadWaveHeader(dos_, name);
  if (!header.valid) RejectWaveFile(name);
  try {
    WriteDsp(kSpeakerOn);
    PlayBlocks(name, header);
    WriteDsp(kSpeakerOff);
  } catch (const CardNotAnswering&) {
    // No card took the sound: the file is given up and the program goes on.
  }
}

void SoundCard::CheckCardState() {
  switch (soundBase_) {
    case kBadDmaChannel:
      console_.PrintLine("Bad DMA Channel specified!");
      throw ProgramExit{kExitFatal};
    case kNoPortBase:
      console_.PrintLine("No Port Base Address Given!");
      throw ProgramExit{kExitFatal};
    case kNoBlaster: console_.PrintLine("No BLASTER Environment Variable Set!"); break;
    default: break;
  }
}

void SoundCard::RejectWaveFile(const std::string& name) {
  console_.PrintLine("Bad Wave File Format");
  console_.PrintLine(name);
  console_.PrintLine("Probably file not found. Check directory.");
  console_.PrintLine("Or you need to program this word in. It can't be guessed.");
  throw ProgramExit{kExitFatal};
}

// The data as long as its chunk says, but no longer than the file: a length that claims
// more plays what is there. An empty or negative data length plays no block at all.
void SoundCard::PlayBlocks(const std::string& name, const WaveHeader& header) {
  BinaryFile file(dos_, name);
  std::int64_t offset = header.dataStart;
  const std::int64_t held = std::max<std::int64_t>(file.Length() - offset, 0);
  auto remaining = static_cast<std::int32_t>(std::min<std::int64_t>(header.dataLength, held));
  for (int blockNumber = 1; remaining > 0; ++blockNumber) {
    std::int32_t n = std::min<std::int32_t>(remaining, kBlockSize);
    remaining -= n;
    std::string block = file.ReadAt(offset, static_cast<std::size_t>(n));
    offset += n;
    ports_.WriteMemory(PhysicalAddress(kBlockBuffer),
                       {reinterpret_cast<const std::uint8_t*>(block.data()), block.size()});
    StartDmaBlock(kBlockBuffer, static_cast<std::int16_t>(n), header.sampleRate,
                  header.byteRate, header.channels, blockNumber);
  }
  ports_.Out(kInterruptCommandPort, kEndOfInterrupt);
  file.Close();
}

void SoundCard::StartDmaBlock(const BlockBuffer& buffer, std::int16_t n,
                              std::int32_t sampleRate, std::int32_t byteRate,
                              std::int16_t channels, int blockNumber) {
  auto count = static_cast<std::uint16_t>(n - 1);
  ProgramDmaChannel(buffer, count);
  if (blockNumber == 1) SetRateAndMixer(sampleRate, channels);
  bool highSpeed = byteRate > kHighSpeedByteRate;
  WriteDsp(highSpeed ? kSetHighSpeedBlockSize : kSingleCycleOutput);
  WriteDsp(count & 0xFF);
  WriteDsp(count >> 8);
  if (highSpeed) WriteDsp(kHighSpeedSingleCycleOutput);
  WaitForTerminalCount();
  ports_.In(Port(kDspReadStatus));  // acknowledges the DSP's end-of-block interrupt
}

void SoundCard::ProgramDmaChannel(const BlockBuffer& buffer, std::uint16_t count) {
  const DmaChannelPorts& dma = kDmaPorts.at(static_cast<std::size_t>(dmaChannel_));
  auto channel = static_cast<std::uint8_t>(dmaChannel_);
  std::uint32_t address = PhysicalAddress(buffer);
  ports_.Out(dma.singleMask, channel + kDmaMaskOn);
  ports_.Out(dma.clearFlipFlop, 0);
  ports_.Out(dma.mode, channel + kDmaModeSingleRead);
  ports_.Out(dma.address, address & 0xFF);
  ports_.Out(dma.address, address >> 8 & 0xFF);
  ports_.Out(dma.page, address >> 16 & 0xFF);
  ports_.Out(dma.count, count & 0xFF);
  ports_.Out(dma.count, count >> 8);
  ports_.Out(dma.singleMask, channel);
}

void SoundCard::SetRateAndMixer(std::int32_t sampleRate, std::int16_t channels) {
  WriteDsp(kSetTimeConstant);
  WriteDsp(TimeConstant(sampleRate, channels));
  WriteMixer(kMixerReset, 0x00);  // reset to the defaults
  WriteMixer(kMasterVolume, 0x19);
  if (channels == 2) WriteMixer(kOutputControl, 0x22);  // stereo on, output filter off
}

void SoundCard::WriteMixer(std::uint8_t reg, std::uint8_t value) {
  ports_.Out(Port(kMixerIndex), reg);
  ports_.Out(Port(kMixerData), value);
}

// The first read clears terminal counts left from earlier transfers. A Ctrl+C breaks
// between two reads.
void SoundCard::WaitForTerminalCount() {
  const DmaChannelPorts& dma = kDmaPorts.at(static_cast<std::size_t>(dmaChannel_));
  ports_.In(dma.status);
  for (int reads = 0; !(ports_.In(dma.status) & dma.terminalCount); ++reads) {
    console_.BreakIfAsked();
    if (reads == kPollLimit) throw CardNotAnswering{};
  }
}

}  // namespace votri
