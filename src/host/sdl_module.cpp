// votri-sdl.so: the window console and the audio device, on SDL2.
#include "host/device_modules.h"
#include "host/pc/sdl_audio_output.h"
#include "host/screen/window_console.h"
#include "module_stamp.h"

namespace votri {
namespace {

// A std::runtime_error from the constructor, as when there is no display, passes through to the
// caller.
std::unique_ptr<ConsoleBackend> OpenWindow(PollWait& wait) {
  return std::make_unique<WindowConsole>(wait);
}

std::unique_ptr<SoundOutput> OpenSdlAudio(const std::function<void(const std::string&)>& notify,
                                       std::string& error) {
  return SdlAudioOutput::Open(notify, error);
}

}  // namespace
}  // namespace votri

extern "C" const char votri_module_stamp[] = VOTRI_MODULE_STAMP;
// extern gives these constants external linkage, which const alone would deny them, and "C" keeps
// their names unmangled for lookup in the library.
extern "C" const votri::SdlModule votri_module = {&votri::OpenWindow, &votri::OpenSdlAudio};
