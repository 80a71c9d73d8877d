/*
 * Finds the card's base port and DMA channel from BLASTER at construction, and holds the DSP reset
 * and byte write that playback rests on. Both poll a status port and call BreakIfAsked between
 * reads, so a wait can be interrupted. Ports are worked out from soundBase_ at each access, so
 * SetSoundBase acts from the next one.
 */
#include "sound/sound_card.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "runtime/blaster.h"
#include "runtime/console.h"
#include "runtime/dos.h"
#include "runtime/number.h"
#include "sound/sound_blaster_ports.h"

namespace votri {
namespace {

constexpr double kResetSeconds = 1.0;
constexpr double kSecondsPerDay = 24 * 60 * 60;

}  // namespace

std::int16_t TimeConstant(std::int32_t sampleRate, std::int16_t channels) {
  double rate = static_cast<double>(sampleRate) + 1650;
  // 11025 Hz mono gives 256 - 1,000,000 / 12675, about 177.1, so 177.
  return NearestInt16(256 - 1'000'000 / (channels * rate));
}

SoundCard::SoundCard(Console& console, Dos& dos, PortIo& ports)
    : console_(console), dos_(dos), ports_(ports) {
  soundBase_ = GetBlasterPort();
}

std::int16_t SoundCard::GetBlasterPort() {
  const BlasterReading reading = ReadBlaster(dos_.Environment("BLASTER"));
  // Without a channel in the reading, dmaChannel_ keeps its value, 0 at first.
  if (reading.dmaChannel) dmaChannel_ = *reading.dmaChannel;
  return reading.soundBase;
}

std::uint16_t SoundCard::Port(int offset) const {
  return static_cast<std::uint16_t>(soundBase_ + offset);
}

// The reset waits about a second for the answer. The time of day starts again at
// midnight, so an elapsed time that comes out negative has crossed it.
bool SoundCard::ResetDsp() {
  ports_.Out(Port(kDspReset), 1);
  ports_.Out(Port(kDspReset), 0);
  double start = dos_.TimeOfDay();
  bool timedOut = false;
  while (true) {
    double elapsed = dos_.TimeOfDay() - start;
    if (elapsed < 0) elapsed += kSecondsPerDay;
    if (elapsed > kResetSeconds) timedOut = true;
    std::uint8_t status = ports_.In(Port(kDspReadStatus));
    console_.BreakIfAsked();
    if ((status & kDspStatusBit) || timedOut) break;
  }
  // An answer first seen after the second has passed still counts as a failure.
  if (timedOut) return false;
  return ports_.In(Port(kDspReadData)) == kDspResetAnswer;
}

void SoundCard::WriteDsp(std::int16_t value) {
  for (int reads = 0; ports_.In(Port(kDspWrite)) & kDspStatusBit; ++reads) {
    console_.BreakIfAsked();
    if (reads == kPollLimit) throw CardNotAnswering{};
  }
  ports_.Out(Port(kDspWrite), static_cast<std::uint8_t>(value & 0xFF));
}

}  // namespace votri
