#include "host/pc/sound_blaster.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/blaster.h"
#include "runtime/text_case.h"
#include "sound/sound_blaster_ports.h"

namespace votri {
namespace {

// A status port with its bit 7 set or clear; the other bits read as 1.
constexpr std::uint8_t kStatusBitSet = 0xFF;
constexpr std::uint8_t kStatusBitClear = 0xFF & ~kDspStatusBit;

std::size_t ArgumentCount(std::uint8_t command) {
  switch (command) {
    case kSetTimeConstant: return 1;
    case kSingleCycleOutput:
    case kSetHighSpeedBlockSize: return 2;
    default: return 0;
  }
}

// A master volume level (three bits, 7 = full) as a gain: 4 dB a step.
float VolumeGain(int level) {
  return static_cast<float>(std::pow(10.0, -(7 - level) * 4.0 / 20.0));
}

}  // namespace

// The fields are read as the program reads them, so that the card listens on the port and
// the channel that the program will drive.
CardSetting CardSettingFromBlaster(std::string_view blaster) {
  const std::string value = UpperCase(blaster);
  if (value.find('A') == std::string::npos || value.find('D') == std::string::npos) return {};
  const BlasterReading reading = ReadBlaster(value);
  if (reading.soundBase <= 0 || !reading.dmaChannel || *reading.dmaChannel > 3) return {};
  return {static_cast<std::uint16_t>(reading.soundBase), *reading.dmaChannel};
}

SoundBlaster::SoundBlaster(const CardSetting& setting, DmaController& dma,
                           SoundOutput& output, DmaListener* listener)
    : setting_(setting), dma_(dma), output_(output), listener_(listener) {}

std::optional<std::uint8_t> SoundBlaster::In(std::uint16_t port) {
  if (!Owns(port)) return std::nullopt;
  switch (port - setting_.base) {
    case kMixerData: return ReadMixer();
    case kDspReadData:
      dsp_.dataAvailable = false;
      return dsp_.readData;
    case kDspWrite: return dsp_.inReset ? kStatusBitSet : kStatusBitClear;
    case kDspReadStatus:  // also acknowledges the end-of-block interrupt, wired nowhere
      return dsp_.dataAvailable ? kStatusBitSet : kStatusBitClear;
    default: return std::nullopt;
  }
}

bool SoundBlaster::Out(std::uint16_t port, std::uint8_t value) {
  if (!Owns(port)) return false;
  switch (port - setting_.base) {
    case kMixerIndex: mixer_.index = value; return true;
    case kMixerData: WriteMixer(value); return true;
    case kDspReset: WriteReset(value); return true;
    case kDspWrite: WriteDspByte(value); return true;
    default: return false;
  }
}

std::optional<std::uint8_t> SoundBlaster::ReadMixer() const {
  switch (mixer_.index) {
    case kMasterVolume: return mixer_.masterVolume;
    case kOutputControl: return mixer_.outputControl;
    default: return 0xFF;
  }
}

void SoundBlaster::WriteMixer(std::uint8_t value) {
  switch (mixer_.index) {
    case kMixerReset: mixer_ = Mixer{}; break;
    case kMasterVolume: mixer_.masterVolume = value; break;
    case kOutputControl: mixer_.outputControl = value; break;
    default: break;
  }
}

// Writing 1 holds the DSP in reset (busy, everything stopped); the 0 that follows lets it
// go and it answers with 0xAA.
void SoundBlaster::WriteReset(std::uint8_t value) {
  if (value & 1) {
    dsp_ = Dsp{};
    dsp_.inReset = true;
    pendingLeft_.reset();
  } else if (dsp_.inReset) {
    dsp_.inReset = false;
    dsp_.readData = kDspResetAnswer;
    dsp_.dataAvailable = true;
  }
}

void SoundBlaster::WriteDspByte(std::uint8_t value) {
  if (dsp_.inReset) return;
  dsp_.command.push_back(value);
  if (dsp_.command.size() < 1 + ArgumentCount(dsp_.command.front())) return;
  Execute(dsp_.command);
  dsp_.command.clear();
}

void SoundBlaster::Execute(const std::vector<std::uint8_t>& command) {
  auto count = [&] { return static_cast<std::uint16_t>(command[1] | command[2] << 8); };
  switch (command.front()) {
    case kSpeakerOn: dsp_.speakerOn = true; break;
    case kSpeakerOff: dsp_.speakerOn = false; break;
    case kSetTimeConstant: dsp_.timeConstant = command[1]; break;
    case kSingleCycleOutput: StartTransfer(count() + 1u); break;
    case kSetHighSpeedBlockSize: dsp_.highSpeedBlockSize = count(); break;
    case kHighSpeedSingleCycleOutput: StartTransfer(dsp_.highSpeedBlockSize + 1u); break;
    default: break;
  }
}

void SoundBlaster::StartTransfer(std::uint32_t bytes) {
  dsp_.remaining = bytes;
  pendingLeft_.reset();
}

bool SoundBlaster::Stereo() const { return (mixer_.outputControl & kOutputStereo) != 0; }

double SoundBlaster::FrameRate() const {
  return 1'000'000.0 / (256 - dsp_.timeConstant) / (Stereo() ? 2 : 1);
}

bool SoundBlaster::playing() const {
  return dsp_.remaining != 0 && !dma_.masked(setting_.dmaChannel);
}

void SoundBlaster::Halt() {
  dsp_.remaining = 0;
  pendingLeft_.reset();
}

bool SoundBlaster::waitingForRoom() { return playing() && BytesToTake() == 0; }

void SoundBlaster::Run() {
  if (!playing()) return;
  if (std::size_t bytes = BytesToTake(); bytes > 0) Take(bytes);
}

std::size_t SoundBlaster::BytesToTake() {
  std::size_t frames = output_.Room(FrameRate());
  if (frames >= dsp_.remaining) return dsp_.remaining;
  return std::min<std::size_t>(dsp_.remaining, frames * (Stereo() ? 2 : 1));
}

void SoundBlaster::Take(std::size_t bytes) {
  taken_.resize(bytes);
  taken_.resize(dma_.ReadMemory(setting_.dmaChannel, taken_));
  if (taken_.empty()) return;
  if (listener_) listener_->OnSamples(taken_, FrameRate(), Stereo() ? 2 : 1);
  PlayHeard(taken_);
  dsp_.remaining -= static_cast<std::uint32_t>(taken_.size());
}

// What reaches the line output: unsigned 8-bit samples around 128, through the master
// volume (left in bits 7-5, right in bits 3-1). A mono voice is heard in both ears at the
// louder of the two levels: the program sets them unequal (0x19), which would otherwise put
// its speech almost wholly in the right ear. With the speaker off the output stays at the
// silence level, as it does while the card is idle. An output that nobody hears is given
// nothing.
void SoundBlaster::PlayHeard(std::span<const std::uint8_t> bytes) {
  if (!output_.listened()) return;
  float left = dsp_.speakerOn ? VolumeGain(mixer_.masterVolume >> 5 & 7) : 0.0f;
  float right = dsp_.speakerOn ? VolumeGain(mixer_.masterVolume >> 1 & 7) : 0.0f;
  auto level = [](std::uint8_t b) { return (b - 128) / 128.0f; };
  heard_.clear();
  if (!Stereo()) {
    const float mono = std::max(left, right);
    heard_.resize(2 * bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
      heard_[2 * i] = heard_[2 * i + 1] = level(bytes[i]) * mono;
  } else {
    for (std::uint8_t b : bytes) {
      if (!pendingLeft_) {
        pendingLeft_ = b;
      } else {
        heard_.push_back(level(*pendingLeft_) * left);
        heard_.push_back(level(b) * right);
        pendingLeft_.reset();
      }
    }
  }
  if (!heard_.empty()) output_.Play(heard_, FrameRate());
}

}  // namespace votri
