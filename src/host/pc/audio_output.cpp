// The Linux host's audio output where both are linked in (the tests, the benchmarks): the
// PulseAudio server when one answers, else the audio device through SDL (which finds ALSA
// and the others), as the program's modules are chosen.
#include "host/pc/make_pc.h"
#include "host/pc/pulse_audio_output.h"
#include "host/pc/sdl_audio_output.h"

namespace votri {

std::unique_ptr<SoundOutput> OpenAudioOutput(const PcOptions&,
                                             const std::function<void(const std::string&)>& notify,
                                             std::string& error) {
  if (auto pulse = PulseAudioOutput::Open(notify, error)) return pulse;
  return SdlAudioOutput::Open(notify, error);
}

}  // namespace votri
