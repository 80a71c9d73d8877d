#pragma once
// The emulated PC behind the sound code: the port bus with the two DMA controllers and
// their page registers, 1 MiB of memory and the sound card, whose sound goes to an audio
// output and, optionally, to a capture file.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/pc/dma_controller.h"
#include "host/pc/memory.h"
#include "host/pc/sound_blaster.h"
#include "host/pc/sound_output.h"
#include "host/pc/wave_capture.h"
#include "sound/port_io.h"

namespace votri {

enum class AudioMode { Auto, Device, None };

struct PcOptions {
  AudioMode audio = AudioMode::Auto;
  std::string captureFile;  // --audio-out; empty for none
  std::string blaster;      // the BLASTER value of the DOS environment
  // Called at every status read that may wait for the sound to play, so that the host can
  // end the program there (a SIGTERM during a long phrase).
  std::function<void()> whileWaiting;
  // Tells the user what the PC's host notices while it runs (no audio device, the device
  // stopped), one line without the program's name; without it the line goes to stderr.
  std::function<void(const std::string&)> notify;
};

class Pc : public PortIo {
 public:
  Pc(const CardSetting& card, std::unique_ptr<SoundOutput> output,
     std::unique_ptr<WaveCapture> capture, std::function<void()> whileWaiting = {});
  ~Pc() override;
  Pc(const Pc&) = delete;
  Pc& operator=(const Pc&) = delete;

  // A port that nothing answers reads as 0xFF. Every read lets the machine run; a read
  // of a DMA status register, the one the program polls while a block plays, may wait
  // until the audio output has played a little more.
  std::uint8_t In(std::uint16_t port) override;
  void Out(std::uint16_t port, std::uint8_t value) override;
  void WriteMemory(std::uint32_t address, std::span<const std::uint8_t> bytes) override;

  // Lets what was played be heard to its end and completes the capture file. Called by
  // the destructor; only the first call does anything.
  void Finish();

 private:
  std::uint8_t Read(std::uint16_t port);

  Memory memory_;
  DmaController firstDma_{memory_, kFirstDmaPorts};
  DmaController secondDma_{memory_, kSecondDmaPorts};
  std::unique_ptr<SoundOutput> output_;
  std::unique_ptr<WaveCapture> capture_;
  std::function<void()> whileWaiting_;
  SoundBlaster card_;
  bool finished_ = false;
};

// The PC for the host's options. With the device wanted but none to be opened, one notice
// says so and the PC goes on without sound. Throws std::runtime_error when the
// capture file cannot be created.
std::unique_ptr<Pc> MakePc(const PcOptions& options);

}  // namespace votri
