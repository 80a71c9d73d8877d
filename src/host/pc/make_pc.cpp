#include "host/pc/make_pc.h"

#include <iostream>

#include "host/pc/sdl_audio_output.h"

namespace votri {
namespace {

std::unique_ptr<SoundOutput> MakeOutput(AudioMode mode, const Notifier& notify) {
  if (mode == AudioMode::None) return std::make_unique<SilentOutput>();
  std::string error;
  if (auto device = SdlAudioOutput::Open(notify, error)) return device;
  notify("no audio device (" + error + "); going on without sound");
  return std::make_unique<SilentOutput>();
}

void NotifyOnStderr(const std::string& text) { std::cerr << "votri: " << text << "\n"; }

}  // namespace

std::unique_ptr<Pc> MakePc(const PcOptions& options) {
  std::unique_ptr<WaveCapture> capture;
  if (!options.captureFile.empty()) {
    capture = std::make_unique<WaveCapture>(options.captureFile);
  }
  return std::make_unique<Pc>(CardSettingFromBlaster(options.blaster),
                              MakeOutput(options.audio, options.notify ? options.notify
                                                                       : NotifyOnStderr),
                              std::move(capture), options.wait);
}

}  // namespace votri
