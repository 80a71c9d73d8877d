// The Linux host's consoles and audio output, the terminal and SDL's from their modules.
#include "host/device_modules.h"

#include <unistd.h>

#include "host/module_loader.h"
#include "host/resample.h"
#include "host/pc/make_pc.h"
#include "host/screen/console_choice.h"
#include "host/screen/stream_console.h"

namespace votri {

const TerminalModule& LoadTerminalModule() {
  return *static_cast<const TerminalModule*>(LoadModuleTable("votri-terminal.so", "the terminal console"));
}

const PulseModule& LoadPulseModule() {
  return *static_cast<const PulseModule*>(LoadModuleTable("votri-pulse.so", "the PulseAudio output"));
}

const SdlModule& LoadSdlModule() {
  return *static_cast<const SdlModule*>(
      LoadModuleTable("votri-sdl.so", "the window console and the audio device"));
}

const ResampleModule& LoadResampleModule() {
  return *static_cast<const ResampleModule*>(
      LoadModuleTable("votri-resample.so", "the resampler"));
}

// A terminal that cannot place the cursor (TERM=dumb) gets the stream, which it can show.
ConsoleKind ResolveConsoleKind(ConsoleKind kind) {
  if (kind != ConsoleKind::kAuto) return kind;
  return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) && !LoadTerminalModule().unfit()
             ? ConsoleKind::kTerminal
             : ConsoleKind::kStream;
}

std::unique_ptr<ConsoleBackend> MakeConsoleBackend(ConsoleKind kind, PollWait& wait) {
  switch (ResolveConsoleKind(kind)) {
    case ConsoleKind::kTerminal: return LoadTerminalModule().open(wait);
    case ConsoleKind::kWindow: return LoadSdlModule().openWindow(wait);
    default: return std::make_unique<StreamConsole>(STDIN_FILENO, STDOUT_FILENO, wait);
  }
}

namespace {

// A module that cannot be loaded is no audio output.
template <class Module>
std::unique_ptr<SoundOutput> OpenFrom(const Module& (*load)(),
                                      const std::function<void(const std::string&)>& notify,
                                      std::string& error) {
  try {
    return load().openAudio(notify, error);
  } catch (const std::runtime_error& e) {
    error = e.what();
    return nullptr;
  }
}

}  // namespace

// The PulseAudio server when one answers, else the audio device through SDL (which finds
// ALSA and the others); without either the program goes on without sound.
std::unique_ptr<SoundOutput> OpenAudioOutput(const PcOptions&,
                                             const std::function<void(const std::string&)>& notify,
                                             std::string& error) {
  if (auto pulse = OpenFrom(&LoadPulseModule, notify, error)) return pulse;
  return OpenFrom(&LoadSdlModule, notify, error);
}

std::optional<std::vector<short>> ResampleTo16Bit(std::span<const float> in, int channels,
                                                  double ratio, std::string& error) {
  try {
    return LoadResampleModule().resample(in, channels, ratio, error);
  } catch (const std::runtime_error& e) {
    error = e.what();
    return std::nullopt;
  }
}

}  // namespace votri
