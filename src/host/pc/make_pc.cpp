/*
 * Builds the PC from the host's options, choosing the sound output, the capture and where notices
 * go, and falls back to a silent output when no device opens.
 */
#include "host/pc/make_pc.h"

#include <cstdio>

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

void NotifyOnStderr(const std::string& text) { std::fprintf(stderr, "votri: %s\n", text.c_str()); }

}  // namespace

std::unique_ptr<Pc> MakePc(const PcOptions& options) {
  std::shared_ptr<SoundCapture> capture = options.capture;
  // A file name wins over the caller's own capture. The file is created before the audio device is
  // opened, so a failure here throws with no device taken.
  if (!options.captureFile.empty()) capture = std::make_shared<WaveCapture>(options.captureFile);
  return std::make_unique<Pc>(CardSettingFromBlaster(options.blaster),
                              MakeOutput(options, options.notify ? options.notify
                                                                 : NotifyOnStderr),
                              std::move(capture), options.wait);
}

}  // namespace votri
