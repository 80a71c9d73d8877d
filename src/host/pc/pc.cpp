/*
 * Routes port accesses to the DMA controllers and the card, and uses the program's own port reads
 * as the clock that moves the card on. ServeAudio does the same from the host's wait, so sound
 * continues between reads.
 */
#include "host/pc/pc.h"

namespace votri {

Pc::Pc(const CardSetting& card, std::unique_ptr<SoundOutput> output,
       std::shared_ptr<SoundCapture> capture,
       std::function<void(SoundOutput::Clock::time_point)> wait, PortPacing pacing)
    : output_(std::move(output)),
      capture_(std::move(capture)),
      wait_(std::move(wait)),
      card_(card, firstDma_, *output_, capture_.get()),
      pacing_(std::move(pacing)) {
  // Filled in the body because Ask needs both controllers and the card to be constructed.
  for (std::size_t port = 0; port < kTabledPorts; ++port)
    devices_[port] = Ask(static_cast<std::uint16_t>(port));
}

Pc::~Pc() { Finish(); }

std::uint8_t Pc::In(std::uint16_t port) {
  // Taken before the wait and the card's run, so what the card changes now shows at the next read.
  std::uint8_t value = Read(port);
  const Device device = DeviceAt(port);
  const bool mayWait = (device == Device::kFirstDma && firstDma_.IsStatusPort(port)) ||
                       (device == Device::kSecondDma && secondDma_.IsStatusPort(port));
  if (mayWait && wait_ && card_.waitingForRoom()) wait_(output_->WaitLimit());
  card_.Run();
  pacing_.OnRead(port, value);
  return value;
}

void Pc::ServeAudio() {
  output_->TakeReady();
  if (card_.playing()) {
    card_.Run();
  } else {
    output_->PlayQuiet();
  }
}

void Pc::StopSound() {
  card_.Halt();
  output_->Stop();
}

Pc::Device Pc::Ask(std::uint16_t port) const {
  if (firstDma_.Owns(port)) return Device::kFirstDma;
  if (secondDma_.Owns(port)) return Device::kSecondDma;
  if (card_.Owns(port)) return Device::kCard;
  return Device::kNone;
}

std::uint8_t Pc::Read(std::uint16_t port) {
  switch (DeviceAt(port)) {
    case Device::kFirstDma: return firstDma_.In(port).value_or(0xFF);
    case Device::kSecondDma: return secondDma_.In(port).value_or(0xFF);
    case Device::kCard: return card_.In(port).value_or(0xFF);
    case Device::kNone: break;
  }
  return 0xFF;
}

void Pc::Out(std::uint16_t port, std::uint8_t value) {
  // Any write, even to a port nothing answers, ends the run of equal reads being counted.
  pacing_.OnWrite();
  switch (DeviceAt(port)) {
    case Device::kFirstDma: firstDma_.Out(port, value); break;
    case Device::kSecondDma: secondDma_.Out(port, value); break;
    case Device::kCard: card_.Out(port, value); break;
    case Device::kNone: break;
  }
}

void Pc::WriteMemory(std::uint32_t address, std::span<const std::uint8_t> bytes) {
  memory_.Write(address, bytes);
}

bool Pc::Finish() {
  if (finished_) return true;
  // Set first, so the destructor's call does nothing after an explicit one. Later calls return
  // true whatever the first returned.
  finished_ = true;
  output_->Drain();
  return !capture_ || capture_->Finish();
}

}  // namespace votri
