// The PC of a WebAssembly build: its sound goes to the page, when there is one.
#include <iostream>

#include "host/pc/pc.h"
#include "host/web/web_audio_output.h"

namespace votri {
namespace {

std::unique_ptr<SoundOutput> MakeOutput(const PcOptions& options) {
  if (options.audio == AudioMode::None) return std::make_unique<SilentOutput>();
  if (auto page = WebAudioOutput::Open(options.wait)) return page;
  const std::string notice = "no audio device (no page to play it); going on without sound";
  if (options.notify) {
    options.notify(notice);
  } else {
    std::cerr << "votri: " << notice << "\n";
  }
  return std::make_unique<SilentOutput>();
}

}  // namespace

std::unique_ptr<Pc> MakePc(const PcOptions& options) {
  std::unique_ptr<WaveCapture> capture;
  if (!options.captureFile.empty()) {
    capture = std::make_unique<WaveCapture>(options.captureFile);
  }
  return std::make_unique<Pc>(CardSettingFromBlaster(options.blaster), MakeOutput(options),
                              std::move(capture), options.wait);
}

}  // namespace votri
