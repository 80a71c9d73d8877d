#pragma once
// The emulated PC behind the sound code: the port bus with the two DMA controllers and
// their page registers, 1 MiB of memory and the sound card, whose sound goes to an audio
// output and, optionally, to a capture (a file, or memory).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/pc/dma_controller.h"
#include "host/pc/memory.h"
#include "host/pc/port_pacing.h"
#include "host/pc/sound_blaster.h"
#include "host/pc/sound_output.h"
#include "host/pc/wave_capture.h"
#include "sound/port_io.h"

namespace votri {

class Pc : public PortIo {
 public:
  // The pacing sleeps as the bus would unless another is given.
  Pc(const CardSetting& card, std::unique_ptr<SoundOutput> output,
     std::shared_ptr<SoundCapture> capture,
     std::function<void(SoundOutput::Clock::time_point)> wait = {},
     PortPacing pacing = PortPacing());
  ~Pc() override;
  Pc(const Pc&) = delete;
  Pc& operator=(const Pc&) = delete;

  // A port that nothing answers reads as 0xFF. Every read lets the machine run; a read
  // of a DMA status register, the one the program polls while a block plays, may sleep in
  // the host's wait until the audio output has played a little more. It never throws. A
  // status polled without change takes the time it would on the bus, asleep.
  std::uint8_t In(std::uint16_t port) override;
  void Out(std::uint16_t port, std::uint8_t value) override;
  void WriteMemory(std::uint32_t address, std::span<const std::uint8_t> bytes) override;

  // The audio output's ready descriptor, for the host's wait (-1 for none), and what the
  // wait does when it is readable: the card plays on, or the output plays silence.
  int audioReadyFd() const { return output_->readyFd(); }
  void ServeAudio();
  // The sound stops at once (a break): the card's block is left unfinished.
  void StopSound();
  // Where the sound played so far ends, and how far it has been heard, on one scale: a
  // sound begun once FramesPlayed was P is heard once SoundHeard reaches P.
  std::uint64_t SoundPlayed() const { return output_->FramesPlayed(); }
  std::uint64_t SoundHeard() const { return output_->FramesHeard(); }

  // Lets what was played be heard to its end and completes the capture file; false when
  // the capture could not be written whole (one line on stderr has said so). Called by the
  // destructor; only the first call does anything.
  bool Finish();

 private:
  // What answers at a port: the first DMA controller, else the second, else the card.
  enum class Device : std::uint8_t { kNone, kFirstDma, kSecondDma, kCard };
  // The ports below this are looked up in a table made once; above, each part is asked.
  static constexpr std::size_t kTabledPorts = 0x400;
  Device Ask(std::uint16_t port) const;
  Device DeviceAt(std::uint16_t port) const {
    return port < kTabledPorts ? devices_[port] : Ask(port);
  }
  std::uint8_t Read(std::uint16_t port);

  Memory memory_;
  DmaController firstDma_{memory_, kFirstDmaPorts};
  DmaController secondDma_{memory_, kSecondDmaPorts};
  std::unique_ptr<SoundOutput> output_;
  std::shared_ptr<SoundCapture> capture_;
  std::function<void(SoundOutput::Clock::time_point)> wait_;
  SoundBlaster card_;
  PortPacing pacing_;
  std::array<Device, kTabledPorts> devices_{};
  bool finished_ = false;
};

}  // namespace votri
