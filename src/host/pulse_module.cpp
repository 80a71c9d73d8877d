// votri-pulse.so: the audio output on a PulseAudio server.
#include "host/device_modules.h"
#include "host/pc/pulse_audio_output.h"
#include "module_stamp.h"

namespace votri {
namespace {

std::unique_ptr<SoundOutput> OpenPulse(const std::function<void(const std::string&)>& notify,
                                       std::string& error) {
  return PulseAudioOutput::Open(notify, error);
}

}  // namespace
}  // namespace votri

extern "C" const char votri_module_stamp[] = VOTRI_MODULE_STAMP;
extern "C" const votri::PulseModule votri_module = {&votri::OpenPulse};
