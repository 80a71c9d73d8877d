#include "host/pc/pc.h"

namespace votri {

Pc::Pc(const CardSetting& card, std::unique_ptr<SoundOutput> output,
       std::shared_ptr<SoundCapture> capture,
       std::function<void(SoundOutput::Clock::time_point)> wait, PortPacing pacing)
    : output_(std::move(output)),
      capture_(std::move(capture)),
      wait_(std::move(wait)),
      card_(card, firstDma_, *output_, capture_.get()),
      pacing_(std::move(pacing)) {}

Pc::~Pc() { Finish(); }

std::uint8_t Pc::In(std::uint16_t port) {
  std::uint8_t value = Read(port);
  const bool mayWait = firstDma_.IsStatusPort(port) || secondDma_.IsStatusPort(port);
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

std::uint8_t Pc::Read(std::uint16_t port) {
  if (auto value = firstDma_.In(port)) return *value;
  if (auto value = secondDma_.In(port)) return *value;
  if (auto value = card_.In(port)) return *value;
  return 0xFF;
}

void Pc::Out(std::uint16_t port, std::uint8_t value) {
  pacing_.OnWrite();
  if (firstDma_.Out(port, value) || secondDma_.Out(port, value)) return;
  card_.Out(port, value);
}

void Pc::WriteMemory(std::uint32_t address, std::span<const std::uint8_t> bytes) {
  memory_.Write(address, bytes);
}

bool Pc::Finish() {
  if (finished_) return true;
  finished_ = true;
  output_->Drain();
  return !capture_ || capture_->Finish();
}

}  // namespace votri
