#include "host/pc/make_pc.h"

#include <iostream>

namespace votri {
namespace {

std::unique_ptr<SoundOutput> MakeOutput(const PcOptions& options,
                                        const std::function<void(const std::string&)>& notify) {
  if (options.audio == AudioMode::kNone) return std::make_unique<SilentOutput>();
  std::string error;
  if (auto device = OpenAudioOutput(options, notify, error)) return device;
  notify("no audio device (" + error + "); going on without sound");
  return std::make_unique<SilentOutput>();
}

// The bytes a capture read only when whole gathers before each write.
constexpr std::size_t kCaptureBlock = 64 * 1024;

void NotifyOnStderr(const std::string& text) { std::cerr << "votri: " << text << "\n"; }

}  // namespace

std::unique_ptr<Pc> MakePc(const PcOptions& options) {
  std::unique_ptr<WaveCapture> capture;
  if (!options.captureFile.empty()) {
    capture = std::make_unique<WaveCapture>(options.captureFile, kWaveDataLimit,
                                            options.captureReadWhenWhole ? kCaptureBlock : 0);
  }
  return std::make_unique<Pc>(CardSettingFromBlaster(options.blaster),
                              MakeOutput(options, options.notify ? options.notify
                                                                 : NotifyOnStderr),
                              std::move(capture), options.wait);
}

}  // namespace votri
