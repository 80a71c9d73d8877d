#pragma once
// The emulated sound card: a DSP with reset handshake, busy bit, speaker switch, time
// constant and 8-bit single-cycle DMA output (normal and high-speed), and a mixer with
// reset, master volume and output control (stereo). It takes its samples from memory
// through its DMA channel and plays them into a SoundOutput.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "host/pc/dma_controller.h"
#include "host/pc/sound_output.h"

namespace votri {

struct CardSetting {
  std::uint16_t base = 0x220;
  int dmaChannel = 1;  // on the first DMA controller
};

// The card answers where BLASTER puts it when its A field gives a positive port and its
// D field a channel from 0 to 3; otherwise at the card's own setting, 0x220 on channel 1.
CardSetting CardSettingFromBlaster(std::string_view blaster);

class SoundBlaster {
 public:
  SoundBlaster(const CardSetting& setting, DmaController& dma, SoundOutput& output,
               DmaListener* listener);

  // True for the card's sixteen ports; only some of them answer.
  bool Owns(std::uint16_t port) const {
    return port >= setting_.base && port <= setting_.base + 0xF;
  }
  std::optional<std::uint8_t> In(std::uint16_t port);
  bool Out(std::uint16_t port, std::uint8_t value);

  // Lets the card run: it moves as much of a started block as the output can take now.
  void Run();
  // True while a block is being played.
  bool playing() const;
  // The block being played ends where it is, the rest of it never played (a break): an
  // output whose listener goes on asking for sound would otherwise get it.
  void Halt();
  // True while a block is being played and the output has no room for more of it.
  bool waitingForRoom();

 private:
  struct Dsp {
    bool inReset = false;
    bool dataAvailable = false;
    std::uint8_t readData = 0;
    std::vector<std::uint8_t> command;  // the command byte and its arguments so far
    bool speakerOn = false;
    std::uint8_t timeConstant = 0;
    std::uint16_t highSpeedBlockSize = 0;
    std::uint32_t remaining = 0;  // bytes of the running transfer still to take
  };

  struct Mixer {
    std::uint8_t index = 0;
    std::uint8_t masterVolume = kDefaultMasterVolume;
    std::uint8_t outputControl = 0;
    static constexpr std::uint8_t kDefaultMasterVolume = 0x99;
  };

  std::optional<std::uint8_t> ReadMixer() const;
  void WriteMixer(std::uint8_t value);
  void WriteReset(std::uint8_t value);
  void WriteDspByte(std::uint8_t value);
  void Execute(const std::vector<std::uint8_t>& command);
  void StartTransfer(std::uint32_t bytes);
  bool Stereo() const;
  double FrameRate() const;
  std::size_t BytesToTake();
  void Take(std::size_t bytes);
  void PlayHeard(std::span<const std::uint8_t> bytes);

  CardSetting setting_;
  DmaController& dma_;
  SoundOutput& output_;
  DmaListener* listener_;
  Dsp dsp_;
  Mixer mixer_;
  std::optional<std::uint8_t> pendingLeft_;  // first half of a stereo frame
  std::vector<std::uint8_t> taken_;
  std::vector<float> heard_;
};

}  // namespace votri
